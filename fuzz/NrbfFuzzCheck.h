#pragma once
// What must hold for every input to the save reader, checked by the fuzz
// target and by the test that replays the fuzz corpus (tests/platform/save).
// Crashes, leaks and hangs are caught by the sanitizers and libFuzzer; these
// are the properties they cannot see.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/SaveDecoder.h"
#include "core/SaveRecords.h"
#include "platform/save/NrbfReader.h"
#include "platform/save/NrbfWriter.h"

namespace zapper {

// Empty when every property held, else which one failed.
inline std::string CheckNrbfInput(std::span<const std::uint8_t> bytes) {
    nrbf::ReadError error;
    std::optional<nrbf::Value> root = nrbf::Read(bytes, &error);
    // The game's direct binding answers as the tree and its binding do.
    std::optional<SaveRecord> viaTree = root ? SaveRecordFromNrbf(*root) : std::nullopt;
    if (std::optional<SaveRecord> direct = DecodeSaveDirect(bytes)) {
        if (!viaTree) return "the direct binding accepts what the reader or its binding refuses";
        if (!(*direct == *viaTree)) return "the direct binding gives another record";
    }
    if (!(DecodeSave(bytes) == viaTree))
        return "decoding a save differs from reading and binding it";
    if (!root) {
        if (error.reason.empty()) return "refused without a reason";
        if (error.offset > bytes.size()) return "refused at an offset past the end";
        return {};
    }
    // What was read can be written, and reads back as the same tree.
    std::optional<std::vector<std::uint8_t>> written = nrbf::Write(*root);
    if (!written) return "a tree the reader made cannot be written";
    nrbf::ReadError againError;
    std::optional<nrbf::Value> again = nrbf::Read(*written, &againError);
    if (!again) {
        // Writing merges runs of nulls, so the stream can shrink below one byte per value.
        if (againError.reason.find("more values than it has bytes") == std::string::npos)
            return "what was written cannot be read back: " + againError.reason;
    } else {
        if (!(*again == *root)) return "what was written reads back as another tree";
        std::optional<std::vector<std::uint8_t>> rewritten = nrbf::Write(*again);
        if (!rewritten || *rewritten != *written) return "writing the tree again gives other bytes";
    }
    // A record the game accepts survives its own save and load.
    if (std::optional<SaveRecord> record = SaveRecordFromNrbf(*root)) {
        std::optional<std::vector<std::uint8_t>> saved = EncodeSave(*record);
        if (!saved) return "an accepted record cannot be saved";
        std::optional<nrbf::Value> savedRoot = nrbf::Read(*saved);
        if (!savedRoot) return "a saved record cannot be read";
        std::optional<SaveRecord> loaded = SaveRecordFromNrbf(*savedRoot);
        if (!loaded || !(*loaded == *record)) return "a saved record loads back different";
    }
    return {};
}

}  // namespace zapper
