#pragma once
// A scene field naming a template to copy later (a summoner's robots, a
// power's effect). Written in content as the template's name; loading a scene
// checks that the template exists and builds it once, with every template it
// names in turn, so a typo or a broken template is reported with the file and
// field when the level loads instead of when the copy is first made.
#include <string>

#include "platform/core/Fields.h"

namespace zapper {

class GameObject;

struct TemplateRef {
    std::string name;  // empty: no template
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// Copies the template; null (and an error in the log) for an empty reference
// or a broken template.
GameObject* Instantiate(const TemplateRef& ref, Vector3 position, Quaternion rotation);

bool TemplateExists(const std::string& name);
std::string TemplateNameRefusal(const std::string& name);

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.name.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a template name or null, got " + j.dump());
        v.name = j.get<std::string>();
        if (std::string why = TemplateNameRefusal(v.name); !why.empty())
            ctx.Fail("template " + why);
        if (!TemplateExists(v.name)) ctx.Fail("no template named \"" + v.name + "\"");
        ctx.NoteTemplate(v.name);
    }
    static Json Write(const TemplateRef& v) { return v.empty() ? Json(nullptr) : Json(v.name); }
};

}  // namespace zapper
