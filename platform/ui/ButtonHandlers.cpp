/*
 * Keeps the table that maps a component type and a method name to the handler a button calls. Add
 * fills it, through ZAPPER_BUTTON_HANDLER during static initialisation, and Find returns pointers
 * into it. Nothing here erases or replaces an entry, so callers may keep those pointers.
 */
#include "platform/ui/ButtonHandlers.h"

#include <map>
#include <utility>

#include "platform/core/Log.h"

namespace zapper::ButtonHandlers {

namespace {
// Keyed by type, then name; std::map keeps the handlers' addresses stable,
// since buttons keep pointers to them.
using Table = std::map<std::pair<const ComponentType*, std::string>, ButtonHandler, std::less<>>;
Table& Handlers() {
    // Built on first use, so Add works from static initialisers of other files whatever their
    // order.
    static Table table;
    return table;
}
}  // namespace

bool Add(const ComponentType& type, ButtonHandler handler) {
    auto key = std::make_pair(&type, handler.name);
    if (Handlers().count(key)) {
        Log::Warning("UIButton handler '" + handler.name + "' of " + type.name +
                     " is registered twice; the first stays");
        return false;
    }
    Handlers().emplace(std::move(key), std::move(handler));
    return true;
}

const ButtonHandler* Find(const ComponentType& type, std::string_view method) {
    // The nearest type wins: a derived type's handler hides one of the same name on a base.
    for (const ComponentType* t = &type; t; t = t->base) {
        auto it = Handlers().find(std::make_pair(t, std::string(method)));
        if (it != Handlers().end()) return &it->second;
    }
    return nullptr;
}

const char* ArgKindName(ButtonArgKind kind) {
    switch (kind) {
        case ButtonArgKind::None:
            return "nothing";
        case ButtonArgKind::Bool:
            return "a bool";
        case ButtonArgKind::Int:
            return "a whole number";
        case ButtonArgKind::Float:
            return "a number";
        case ButtonArgKind::String:
            return "a string";
    }
    return "?";
}

}  // namespace zapper::ButtonHandlers
