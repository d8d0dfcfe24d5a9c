#pragma once
// Turns a save file's bytes into the game's record. Saves are read straight
// into LevelData or PlayerData, without the general reader's object tree,
// when the stream is laid out the way this game and .NET write the four
// record types (header, libraries, the root class, its in-place skin, the
// two arrays of structs, equal strings as back references). Anything else
// goes through the general reader (platform/save/NrbfReader.h) and
// SaveRecordFromNrbf, so the answer is the same for every input: the direct
// path only ever accepts a stream the general path accepts, with the same
// record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/SaveRecords.h"
#include "platform/save/NrbfReader.h"

namespace zapper {

// The record, or nothing when the bytes are not on the direct path (which
// says nothing about whether they hold a record).
std::optional<SaveRecord> DecodeSaveDirect(std::span<const std::uint8_t> bytes);

struct SaveDecodeFailure {
    bool damaged = false;   // no readable stream: see error
    nrbf::ReadError error;  // damaged only
    std::string holds;      // readable, not a game record: what its root is
};

// The record; nothing, with why in *failure when given, otherwise.
std::optional<SaveRecord> DecodeSave(std::span<const std::uint8_t> bytes,
                                     SaveDecodeFailure* failure = nullptr);

}  // namespace zapper
