/*
 * Finds or creates a world's asset store and serves parsed JSON documents from it. A document is
 * looked up by full path: kept content first, then this store's cache, then the disk.
 */
#include "platform/render/Assets.h"

#include <fstream>
#include <sstream>

#include "platform/core/ContentJson.h"
#include "platform/core/KeptContent.h"
#include "platform/core/World.h"

namespace zapper {

Assets& Assets::Of(World& world) {
    if (Assets* a = world.GetModule<Assets>()) return *a;
    return world.AddModule(std::make_unique<Assets>(world));
}

Assets& Assets::Current() {
    return Of(World::Current());
}

std::string Assets::contentRoot() const {
    return world_->content().root();
}

bool Assets::SafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

const Json* Assets::Document(const std::string& relativePath) {
    std::string path = contentRoot() + "/" + relativePath;
    if (const Json* kept = KeptContentDocument(path)) return kept;
    if (auto it = documents_.find(path); it != documents_.end()) return it->second.get();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file is remembered as null, so later requests return null without trying the
        // disk again.
        documents_.emplace(path, nullptr);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // A parse that throws leaves nothing cached, so the next request reads the file again.
    auto doc = std::make_unique<Json>(ParseContentJson(text.str(), path));
    return documents_.emplace(path, std::move(doc)).first->second.get();
}

}  // namespace zapper
