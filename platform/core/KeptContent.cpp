/*
 * Fills one process-wide map from path to parsed JSON and answers lookups from it. A pointer given
 * out by a lookup stays good until the map is cleared.
 */
#include "platform/core/KeptContent.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/core/ContentJson.h"

namespace zapper {

namespace {

// Node-based: a kept document never moves, so the references handed out
// stay good while more are kept.
std::map<std::string, Json, std::less<>>& Kept() {
    static std::map<std::string, Json, std::less<>> kept;
    return kept;
}

}  // namespace

void KeepContentDocuments(const std::string& root) {
    namespace fs = std::filesystem;
    for (const char* folder : {"scenes", "templates", "materials", "audio"}) {
        // With `ec`, a folder that cannot be opened gives an empty loop instead of an exception.
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(root + "/" + folder, ec)) {
            const fs::path& file = e.path();
            if (file.extension() != ".json" || !e.is_regular_file(ec)) continue;
            // Lookups compare this key character by character: root "content" and a.json in scenes
            // give "content/scenes/a.json", which "./content/scenes/a.json" would miss.
            const std::string path = root + "/" + folder + "/" + file.filename().string();
            // A repeated call adds new files but does not read a kept one again.
            if (Kept().count(path)) continue;
            std::ifstream in(path, std::ios::binary);
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            try {
                Kept().emplace(path, ParseContentJson(text.str(), path));
            } catch (const std::exception&) {
                // Left to the reader, whose message names the place.
            }
        }
    }
}

const Json* KeptContentDocument(const std::string& path) {
    const auto& kept = Kept();
    if (kept.empty()) return nullptr;
    auto it = kept.find(path);
    return it == kept.end() ? nullptr : &it->second;
}

void ForgetKeptContentDocuments() {
    Kept().clear();
}

}  // namespace zapper
