/*
 * Finds scene and template documents by name and keeps the parsed ones. A lookup tries the cache
 * first, then a kept document for the path, then the file under the root; a scene with none of
 * these may come from the process-wide scene source. Names are checked before they reach the file
 * system, because they become part of a path.
 */
#include "platform/core/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"
#include "platform/core/ContentJson.h"
#include "platform/core/KeptContent.h"

namespace zapper {

namespace fs = std::filesystem;

namespace {
SceneSource& Source() {
    static SceneSource source;
    return source;
}
}  // namespace

void Content::SetSceneSource(SceneSource source) {
    Source() = std::move(source);
}

std::string DefaultContentRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ZAPPER_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // Where this link cannot be read, the error code skips the search beside the executable and
    // the fallback at the end applies.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed (bin/zapper and share/zapper/content), then the build
        // tree's layouts.
        const fs::path bin = exe.parent_path();
        // A folder counts as content only if it holds "scenes", so an unrelated folder called
        // "content" is passed over.
        for (const fs::path& p : {bin.parent_path() / "share" / "zapper" / "content",
                                  bin / "content", bin.parent_path() / "content"})
            if (fs::is_directory(p / "scenes", ec)) return p.string();
    }
#ifdef ZAPPER_CONTENT_DIR
    return ZAPPER_CONTENT_DIR;
#else
    return "content";
#endif
}

void Content::SetRoot(std::string root) {
    root_ = std::move(root);
    ++version_;
    // Documents registered in memory stay; files are read again from the new root.
    scenes_.clear();
    templates_.clear();
}

std::string Content::ScenePath(std::string_view name) const {
    return root_ + "/scenes/" + std::string(name) + ".json";
}
std::string Content::TemplatePath(std::string_view name) const {
    return root_ + "/templates/" + std::string(name) + ".json";
}

namespace {
// Content names come from scene data and code; keep them inside the root.
bool SafeName(std::string_view name) {
    // Without separators only the exact names "." and ".." are special, so a name like "a..b" is
    // allowed. Both slashes are refused on every platform.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}
}  // namespace

std::string Content::NameRefusal(std::string_view name) {
    if (SafeName(name)) return {};
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about "\"" + string.
    std::string refusal = "\"";
    refusal.append(name);
    refusal.append(
        "\" is refused: content is named by its file name alone, without '/' or '\\', and a "
        "name cannot be \".\" or \"..\" (content never reaches outside its folder)");
    return refusal;
}

bool Content::HasSceneFile(std::string_view name) const {
    std::error_code ec;
    // Comes before the name check, so a document registered in memory may have a name that no file
    // could.
    if (scenes_.count(name)) return true;
    if (!SafeName(name)) return false;
    const std::string path = ScenePath(name);
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    return KeptContentDocument(path) || fs::is_regular_file(path, ec);
}
std::string Content::SceneOrigin(std::string_view name) const {
    if (HasSceneFile(name) || !HasScene(name)) return ScenePath(name);
    return std::string(name) + " (generated)";
}

bool Content::HasScene(std::string_view name) const {
    if (HasSceneFile(name)) return true;
    const SceneSource& source = Source();
    // Both functions must be set: calling an empty std::function throws.
    return source.provides && source.make && source.provides(name);
}
bool Content::HasTemplate(std::string_view name) const {
    std::error_code ec;
    if (templates_.count(name)) return true;
    if (!SafeName(name)) return false;
    const std::string path = TemplatePath(name);
    return KeptContentDocument(path) || fs::is_regular_file(path, ec);
}

// The reference points into the cache or at the kept document. Map entries do not move when others
// are added, so loading more documents leaves it valid, but clearing the cache in SetRoot ends
// references into it.
const Json& Content::Load(std::map<std::string, Json, std::less<>>& cache, const std::string& path,
                          std::string_view name) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (const Json* kept = KeptContentDocument(path)) return *kept;
    if (!SafeName(name))
        throw ContentError(path + ": not a valid content name \"" + std::string(name) + "\"");
    // Binary mode keeps the bytes as they are in the file, so the positions in parse errors match
    // it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": file not found");
    std::stringstream text;
    text << in.rdbuf();
    Json doc = ParseContentJson(text.str(), path);
    // Reached only when parsing succeeded; after a failure nothing is cached and the next call
    // reads the file again.
    return cache.emplace(std::string(name), std::move(doc)).first->second;
}

const Json& Content::Scene(std::string_view name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    const SceneSource& source = Source();
    // A file or registered document wins over the source. The made scene is cached, so later calls
    // return the same document without running make again.
    if (!HasSceneFile(name) && source.provides && source.make && source.provides(name))
        return scenes_.emplace(std::string(name), source.make(name, root_)).first->second;
    return Load(scenes_, ScenePath(name), name);
}
const Json& Content::Template(std::string_view name) {
    return Load(templates_, TemplatePath(name), name);
}

}  // namespace zapper
