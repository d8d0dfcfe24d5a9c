#pragma once
// Where scenes and templates come from: JSON files under the content root
// (scenes/NAME.json, templates/NAME.json), documents registered in memory
// (tests), or, for a scene that has neither, the scene source the game
// registers (generated levels). Parsed documents are cached.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace zapper {

// $ZAPPER_CONTENT_DIR, else the installed content (../share/zapper/content
// from the executable's folder), else content/ in or beside the executable's
// folder, else the source tree's content/ the build was made from.
std::string DefaultContentRoot();

// Makes scenes that have no file. The engine knows nothing of what the names
// mean: `provides` says whether the source answers for a name, `make` builds
// the scene document (it may read rules under the content root, and throws
// ContentError naming what is wrong).
struct SceneSource {
    std::function<bool(std::string_view name)> provides;
    std::function<Json(std::string_view name, const std::string& contentRoot)> make;
};

class Content {
  public:
    // One source for the whole process, asked by every world; an empty
    // source removes it.
    static void SetSceneSource(SceneSource source);
    // True when the scene comes from a file or a registered document, not
    // from the source.
    bool HasSceneFile(std::string_view name) const;

    explicit Content(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    void SetRoot(std::string root);

    std::string ScenePath(std::string_view name) const;
    // Where a scene comes from, for messages: its file, or "NAME (generated)"
    // when the scene source makes it.
    std::string SceneOrigin(std::string_view name) const;
    std::string TemplatePath(std::string_view name) const;
    bool HasScene(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;
    // Why `name` cannot name a content file (a path that would leave the
    // folder, such as "../x"), or "" when it can.
    static std::string NameRefusal(std::string_view name);

    // The parsed document; throws ContentError naming the file on a missing
    // file or broken JSON.
    const Json& Scene(std::string_view name);
    const Json& Template(std::string_view name);

    // Changes whenever a template may read differently (a new root, a
    // document registered).
    uint64_t version() const { return version_; }

    void AddScene(std::string name, Json document) {
        scenes_[std::move(name)] = std::move(document);
    }
    void AddTemplate(std::string name, Json document) {
        templates_[std::move(name)] = std::move(document);
        ++version_;
    }

  private:
    const Json& Load(std::map<std::string, Json, std::less<>>& cache, const std::string& path,
                     std::string_view name);

    std::string root_;
    uint64_t version_ = 0;
    std::map<std::string, Json, std::less<>> scenes_, templates_;
};

}  // namespace zapper
