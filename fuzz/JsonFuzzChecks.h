#pragma once
// What must hold for every input to the two JSON readers that take text from
// outside: the content reader (scenes, templates and the rest) and the JSON
// `zapper save put` turns into a save. Checked by their fuzz targets and by
// the tests that replay the fuzz seeds and kept crashes. Crashes, leaks and
// hangs are the sanitizers' and libFuzzer's to catch.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SaveDecoder.h"
#include "core/SaveJson.h"
#include "core/SaveRecords.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentJson.h"

namespace zapper {

// Empty when every property held, else which one failed.
inline std::string CheckContentJsonInput(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Json doc;
    try {
        doc = ParseContentJson(text, "fuzz.json");
    } catch (const ContentError& e) {
        // Refused: with a message that names the file.
        if (std::string_view(e.what()).substr(0, 9) != "fuzz.json")
            return std::string("a refusal that does not name the file: ") + e.what();
        return {};
    } catch (const std::exception& e) {
        return std::string("an error other than a content error: ") + e.what();
    }
    // Accepted: what it read writes back as JSON that reads the same.
    std::string written;
    try {
        written = doc.dump();
    } catch (const std::exception& e) {
        return std::string("an accepted document does not write: ") + e.what();
    }
    try {
        if (ParseContentJson(written, "again.json") != doc)
            return "an accepted document reads back otherwise";
    } catch (const std::exception& e) {
        return std::string("an accepted document, written, is refused: ") + e.what();
    }
    return {};
}

inline std::string CheckSavePutInput(std::span<const std::uint8_t> bytes) {
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception&) {
        return {};  // refused as `save put` refuses it
    }
    std::string error;
    std::optional<SaveRecord> record;
    try {
        record = SaveFromJson(json, error);
    } catch (const std::exception& e) {
        return std::string("reading the record threw: ") + e.what();
    }
    if (!record) return error.empty() ? "a refusal without a reason" : "";
    // Accepted: the save it makes reads back as the same record, and that
    // record's JSON makes it again.
    std::optional<std::vector<std::uint8_t>> save = EncodeSave(*record);
    if (!save) return {};  // too large to encode: put refuses it with a message
    if (!(DecodeSave(*save) == record)) return "the written save reads back otherwise";
    std::optional<SaveRecord> again = SaveFromJson(SaveToJson(*record), error);
    if (!again || !(*again == *record)) return "the record's own JSON gives another record";
    return {};
}

}  // namespace zapper
