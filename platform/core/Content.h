#pragma once
// Where scenes and templates come from: JSON files under the content root
// (scenes/NAME.json, templates/NAME.json), or documents registered in memory
// (tests, generated levels). Parsed templates are cached.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace zapper {

// $ZAPPER_CONTENT_DIR, else content/ beside the executable's folder, else the
// source tree's content/ the build was made from.
std::string DefaultContentRoot();

class Content {
  public:
    explicit Content(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    void SetRoot(std::string root);

    std::string ScenePath(std::string_view name) const;
    std::string TemplatePath(std::string_view name) const;
    bool HasScene(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;

    // The parsed document; throws ContentError naming the file on a missing
    // file or broken JSON.
    const Json& Scene(std::string_view name);
    const Json& Template(std::string_view name);

    void AddScene(std::string name, Json document) {
        scenes_[std::move(name)] = std::move(document);
    }
    void AddTemplate(std::string name, Json document) {
        templates_[std::move(name)] = std::move(document);
    }

  private:
    const Json& Load(std::map<std::string, Json, std::less<>>& cache, const std::string& path,
                     std::string_view name);

    std::string root_;
    std::map<std::string, Json, std::less<>> scenes_, templates_;
};

}  // namespace zapper
