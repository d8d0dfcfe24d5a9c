#pragma once
// Errors in content files (scenes, templates). The message names the file,
// the object, the component and the field, so a content author can find the
// place without a debugger.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zapper {

class GameObject;

class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where a value is being read from, for messages, and the references that
// can only be resolved once every object of the file exists.
class LoadContext {
  public:
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;

    // "file: object 'A/B', component 'C', field 'd'", or "file" alone; Fail
    // adds ": what".
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view what) const;
    // This place, to keep for a fixup that runs after the context has moved
    // on: everything but the fixups waiting so far, whose copies would make a
    // file of n handles cost n * n to load.
    LoadContext Here() const;

    // Finds an object of the file being loaded by its slash-separated path.
    std::function<GameObject*(std::string_view path)> findByPath;
    // Runs once every object of the file exists (handles to other objects).
    std::vector<std::function<void()>> fixups;
    void Defer(std::function<void()> fixup) { fixups.push_back(std::move(fixup)); }

    // Templates named by fields, with the place that names them, when the
    // loader wants to check them too (a scene load does; a copy made in play
    // does not). Null: not collected.
    struct TemplateUse {
        std::string name;
        std::string where;
    };
    std::vector<TemplateUse>* templateUses = nullptr;
    void NoteTemplate(const std::string& name) {
        if (templateUses) templateUses->push_back(TemplateUse{name, Where()});
    }
};

}  // namespace zapper
