/*
 * Passes template calls on to the current world and its content; FieldCodec's Read uses the two
 * name checks while a field loads, so a world must already exist by then.
 */
#include "platform/core/TemplateRef.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

GameObject* Instantiate(const TemplateRef& ref, Vector3 position, Quaternion rotation) {
    if (ref.empty()) {
        Log::Error("Instantiate: no template set");
        return nullptr;
    }
    return World::Current().Instantiate(ref.name, position, rotation);
}

std::string TemplateNameRefusal(const std::string& name) {
    return Content::NameRefusal(name);
}

bool TemplateExists(const std::string& name) {
    return World::Current().content().HasTemplate(name);
}

}  // namespace zapper
