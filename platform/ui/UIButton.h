#pragma once
// A button: a click (a press and a release on it) calls its handlers in
// order, first those wired in the scene, then those added in code.
//
// Scene wiring, one entry per call:
//
//   { "type": "UIButton", "interactable": true,
//     "onClick": [ { "target": "Canvas/Start", "component": "StartGamePanal",
//                    "method": "StartGame" },
//                  { "target": "Canvas/Shop", "method": "SelectSkin", "argument": 2 } ] }
//
// - "target" is an object path, as for other references in the file.
// - "component" (optional) names the component type on the target; without
//   it the first component of the target that has the method is called.
// - "method" is a handler registered with ZAPPER_BUTTON_HANDLER.
// - "argument" (optional) is a bool, a whole number, a number or a string,
//   and must match what the handler takes.
// A missing object, component or method, or a wrong argument, fails the
// scene load with a message naming the file, the object and the entry.
//
// A touch the system cancels clicks nothing.
//
// Presses go to the topmost raycast-target graphic under the pointer and
// from there to the nearest button on its object or above it. A button that
// is not interactable (or is under a canvas group that is not) takes the
// press, so the world beneath does not get it, but does not click.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/ButtonHandlers.h"

namespace zapper {

// One scene-wired call of a button.
struct ButtonCall {
    std::string target;     // object path, as written in the file
    std::string component;  // component type name, or empty
    std::string method;
    Json argument;  // null: none
    // Resolved when the file has been read.
    Ref<Component> receiver;
    const ButtonHandler* handler = nullptr;
    ButtonArgument value;
};

template <>
struct FieldCodec<ButtonCall> {
    static void Read(const Json& j, ButtonCall& v, LoadContext& ctx);
    static Json Write(const ButtonCall& v);
};

class UIButton : public Component {
    ZAPPER_COMPONENT(UIButton, Component)
  public:
    bool interactable = true;
    std::vector<ButtonCall> onClick;
    // Multiply the colour of the graphic on the button's own object.
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};      // while held down on it
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // while not interactable

    // Handlers wired in code, called after the scene's.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    // What a click does: every handler, in order. A handler whose receiver
    // is gone is skipped. Runs even when not interactable (the pointer
    // checks that, not this).
    void Click();

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace zapper
