#pragma once
// Methods a scene's buttons may call, registered per component type by name.
// A game component offers a handler in its source file, next to its
// ZAPPER_DEFINE_COMPONENT:
//
//   ZAPPER_BUTTON_HANDLER(StartGamePanal, StartGame);   // void StartGame()
//   ZAPPER_BUTTON_HANDLER(ShoppingSystem, SelectSkin);  // void SelectSkin(int)
//
// A handler takes nothing or one bool, int, float or string (by value or
// const reference); what it returns is dropped. A type's handlers are found
// on the type and on its bases. Overloaded methods cannot be registered.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ComponentType.h"

namespace zapper {

class Component;

enum class ButtonArgKind { None, Bool, Int, Float, String };

// The value a button passes to its handler, read from the scene.
struct ButtonArgument {
    ButtonArgKind kind = ButtonArgKind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct ButtonHandler {
    std::string name;
    ButtonArgKind argument = ButtonArgKind::None;
    std::function<void(Component&, const ButtonArgument&)> call;
};

namespace ButtonHandlers {

// False (and a warning) when the type already has a handler of that name.
bool Add(const ComponentType& type, ButtonHandler handler);
// On `type`, then on its bases; null when there is none.
const ButtonHandler* Find(const ComponentType& type, std::string_view method);
const char* ArgKindName(ButtonArgKind kind);

template <class A>
constexpr ButtonArgKind KindOf() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>)
        return ButtonArgKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return ButtonArgKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ButtonArgKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return ButtonArgKind::String;
    else
        static_assert(sizeof(T) == 0, "button handlers take nothing, bool, int, float or string");
}

template <class C, class R>
ButtonHandler Make(std::string name, R (C::*method)()) {
    return {std::move(name), ButtonArgKind::None,
            [method](Component& c, const ButtonArgument&) { (static_cast<C&>(c).*method)(); }};
}

template <class C, class R, class A>
ButtonHandler Make(std::string name, R (C::*method)(A)) {
    constexpr ButtonArgKind kind = KindOf<A>();
    return {std::move(name), kind, [method](Component& c, const ButtonArgument& a) {
                C& self = static_cast<C&>(c);
                if constexpr (kind == ButtonArgKind::Bool)
                    (self.*method)(a.boolValue);
                else if constexpr (kind == ButtonArgKind::Int)
                    (self.*method)(a.intValue);
                else if constexpr (kind == ButtonArgKind::Float)
                    (self.*method)(a.floatValue);
                else
                    (self.*method)(a.stringValue);
            }};
}

}  // namespace ButtonHandlers

}  // namespace zapper

#define ZAPPER_BUTTON_HANDLER(Class, Method)                            \
    [[maybe_unused]] static const bool zapperButton##Class##_##Method = \
        ::zapper::ButtonHandlers::Add(                                  \
            Class::StaticType(), ::zapper::ButtonHandlers::Make<Class>(#Method, &Class::Method))
