#pragma once
// The event hub: four parameterless game events. A handler is a target
// component and one of its operations; two handlers are equal when both are
// the same, which is what unsubscribing matches on.
//
// A raise calls exactly the handlers that were subscribed when it began, in
// subscription order: lists are replaced, never edited in place, so a handler
// that (un)subscribes during a raise changes only later raises. A handler
// whose target no longer exists is skipped and dropped. An exception from a
// handler ends the raise and reaches the raiser.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SmallBlocks.h"

namespace zapper {

class EventHandler {
  public:
    template <auto Method, class T>
    static EventHandler Of(T* target) {
        EventHandler h;
        h.target_ = Ref<Component>(target);
        h.invoke_ = [](Component& c) { (static_cast<T&>(c).*Method)(); };
        h.key_ = &kKey<Method>;
        return h;
    }

    bool operator==(const EventHandler& o) const { return target_ == o.target_ && key_ == o.key_; }
    bool TargetAlive() const { return bool(target_); }
    // Calls the operation; false when the target is gone.
    bool Invoke() const;

  private:
    template <auto Method>
    static constexpr char kKey = 0;  // one address per operation

    Ref<Component> target_;
    void (*invoke_)(Component&) = nullptr;
    const void* key_ = nullptr;
};

// One event's subscribers.
class GameEvent {
  public:
    void Subscribe(const EventHandler& h);
    // Removes the last copy of an equal handler; nothing if there is none.
    void Unsubscribe(const EventHandler& h);
    void Raise();
    size_t Count() const { return list_ ? list_->size() : 0; }

  private:
    // Robots subscribe as they start, all through play: the lists, and
    // their shared counts, come from the small blocks.
    using List = std::vector<EventHandler, SmallBlockAllocator<EventHandler>>;
    void DropDead();
    std::shared_ptr<const List> list_;  // null behaves as empty
};

class EventController : public Component {
    ZAPPER_COMPONENT(EventController, Component)
  public:
    // The registered hub; every hub created replaces it.
    static Ref<EventController> eventManager;

    GameEvent OnStartGameEvent;
    GameEvent OnClearLevelEvent;
    GameEvent OnLoseEvent;
    GameEvent OnEnterBossLevelEvent;

    void StartGameEvent() { OnStartGameEvent.Raise(); }
    void ClearLevelEvent() { OnClearLevelEvent.Raise(); }
    void LoseEvent() { OnLoseEvent.Raise(); }
    void EnterBossLevelEvent() { OnEnterBossLevelEvent.Raise(); }

    void Awake() override;
};

}  // namespace zapper
