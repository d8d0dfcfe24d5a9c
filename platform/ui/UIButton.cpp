/*
 * Loads a button's calls from a scene, binds them to components and runs them on a click. Read
 * parses one entry and defers Resolve, which looks up the target, checks the argument's kind and
 * stores receiver and handler in the ButtonCall. Click uses that pair without any lookup by name,
 * then runs the listeners added in code. Write gives back the authored fields, not the bound ones.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(UIButton, [](FieldList<UIButton>& f) {
    f.Field("interactable", &UIButton::interactable);
    f.Field("onClick", &UIButton::onClick);
    f.Field("normalColor", &UIButton::normalColor);
    f.Field("pressedColor", &UIButton::pressedColor);
    f.Field("disabledColor", &UIButton::disabledColor);
});

namespace {

// The JSON type alone picks the kind: true gives Bool, 3 gives Int, 3.5 gives Float and null gives
// None. Integers are tested before is_number, which holds for them as well.
ButtonArgument ArgumentFrom(const Json& j, LoadContext& ctx) {
    ButtonArgument a;
    if (j.is_null()) return a;
    if (j.is_boolean()) {
        a.kind = ButtonArgKind::Bool;
        a.boolValue = j.get<bool>();
    } else if (j.is_number_integer()) {
        a.kind = ButtonArgKind::Int;
        a.intValue = j.get<int>();
        // Resolve lets a whole number go to a float handler, which reads this field: 3 must arrive
        // as 3.0.
        a.floatValue = float(a.intValue);
    } else if (j.is_number()) {
        a.kind = ButtonArgKind::Float;
        a.floatValue = j.get<float>();
    } else if (j.is_string()) {
        a.kind = ButtonArgKind::String;
        a.stringValue = j.get<std::string>();
    } else {
        ctx.Fail("onClick: an argument is a bool, a number or a string, got " + j.dump());
    }
    return a;
}

const ButtonHandler* HandlerOn(Component& c, const std::string& method) {
    return ButtonHandlers::Find(c.Type(), method);
}

// Binds a parsed call to its receiver and handler. With a component type named, only that
// component is asked; otherwise the first one in the object's list that offers the method wins.
// The steps after each where.Fail use the pointer just checked, so they rely on Fail not
// returning.
void Resolve(ButtonCall& call, LoadContext& where) {
    const std::string entry = "the call of " + call.method + " on '" + call.target + "': ";
    GameObject* object = where.findByPath ? where.findByPath(call.target) : nullptr;
    if (!object) where.Fail(entry + "no object '" + call.target + "'");
    Component* receiver = nullptr;
    const ButtonHandler* handler = nullptr;
    if (!call.component.empty()) {
        const ComponentType* type = ComponentRegistry::Find(call.component);
        if (!type) where.Fail(entry + "no component type '" + call.component + "'");
        receiver = object->GetComponent(*type);
        if (!receiver) where.Fail(entry + "object '" + call.target + "' has no " + call.component);
        handler = HandlerOn(*receiver, call.method);
        if (!handler)
            where.Fail(entry + call.component + " has no button handler '" + call.method + "'");
    } else {
        for (auto& c : object->components()) {
            // The assignment is intended: handler keeps the match, and stays null when no
            // component has one.
            if ((handler = HandlerOn(*c, call.method))) {
                receiver = c.get();
                break;
            }
        }
        if (!handler)
            where.Fail(entry + "no component of object '" + call.target +
                       "' has a button handler '" + call.method + "'");
    }
    ButtonArgKind given = call.value.kind;
    // Only Int to Float is widened: 3 fits a float handler, but 1.5 does not fit an int one.
    bool fits = given == handler->argument ||
                (handler->argument == ButtonArgKind::Float && given == ButtonArgKind::Int);
    if (!fits)
        where.Fail(entry + "the handler takes " +
                   std::string(ButtonHandlers::ArgKindName(handler->argument)) +
                   ", the entry gives " + ButtonHandlers::ArgKindName(given));
    call.receiver = receiver;
    call.handler = handler;
}

}  // namespace

// The deferred step holds v by reference, so v must stay at the same address until the fixups have
// run.
void FieldCodec<ButtonCall>::Read(const Json& j, ButtonCall& v, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("onClick: expected {\"target\": path, \"method\": name}, got " + j.dump());
    // Resets the entry first, so keys missing from the JSON get defaults rather than older values.
    v = ButtonCall{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "target" || key == "component" || key == "method") {
            if (!value.is_string()) ctx.Fail("onClick: \"" + key + "\" must be a string");
            std::string s = value.get<std::string>();
            if (key == "target")
                v.target = std::move(s);
            else if (key == "component")
                v.component = std::move(s);
            else
                v.method = std::move(s);
        } else if (key == "argument") {
            // The raw JSON is kept for Write, while the handler gets the parsed value.
            v.argument = value;
            v.value = ArgumentFrom(value, ctx);
        } else {
            ctx.Fail("onClick: unknown key \"" + key + "\"");
        }
    }
    // Only the key's presence counts here, so an empty target goes on to the path lookup; an empty
    // method is refused like a missing one.
    if (!j.contains("target")) ctx.Fail("onClick: an entry needs a \"target\" object path");
    if (v.method.empty()) ctx.Fail("onClick: an entry needs a \"method\"");
    // The fixup runs after the context has moved on.
    ctx.Defer([&v, where = ctx.Here()]() mutable { Resolve(v, where); });
}

Json FieldCodec<ButtonCall>::Write(const ButtonCall& v) {
    Json out = Json::object();
    out["target"] = v.target;
    // Optional keys are written only when set, so an entry without them reads back the same.
    if (!v.component.empty()) out["component"] = v.component;
    out["method"] = v.method;
    if (!v.argument.is_null()) out["argument"] = v.argument;
    return out;
}

void UIButton::AddListener(std::function<void()> listener) {
    // Calling an empty std::function throws, so empty ones are kept out of the list Click runs.
    if (listener) listeners_.push_back(std::move(listener));
}

void UIButton::RemoveAllListeners() {
    listeners_.clear();
}

bool UIButton::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the button's own object. A disabled group is skipped whole, its
    // ignoreParentGroups included. An enabled one has its own setting checked before
    // ignoreParentGroups can end the walk.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

// Does not ask IsInteractable, so a call from code also runs on a button that is switched off.
void UIButton::Click() {
    // Handlers may change this button (load a scene, add listeners): walk by
    // index and re-read the sizes.
    for (size_t i = 0; i < onClick.size(); ++i) {
        const ButtonCall& call = onClick[i];
        Component* receiver = call.receiver.Get();
        if (receiver && call.handler) call.handler->call(*receiver, call.value);
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // Runs a copy, because a listener that adds or removes listeners can move or destroy the
        // stored one during its own call.
        std::function<void()> listener = listeners_[i];
        listener();
    }
}

}  // namespace zapper
