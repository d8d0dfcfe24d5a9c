/*
 * Keeps each event's handlers in a shared list that is copied on every change, so a raise can walk
 * its own snapshot while handlers subscribe or unsubscribe. Dead targets are noticed during a
 * raise and removed after it.
 */
#include "core/EventController.h"

#include <algorithm>

namespace zapper {

Ref<EventController> EventController::eventManager;

ZAPPER_DEFINE_COMPONENT(EventController);

bool EventHandler::Invoke() const {
    Component* c = target_.Get();
    if (!c) return false;
    invoke_(*c);
    return true;
}

void GameEvent::Subscribe(const EventHandler& h) {
    auto next = std::allocate_shared<List>(SmallBlockAllocator<List>(), list_ ? *list_ : List());
    next->push_back(h);
    list_ = std::move(next);
}

void GameEvent::Unsubscribe(const EventHandler& h) {
    if (!list_) return;
    auto it = std::find(list_->rbegin(), list_->rend(), h);
    if (it == list_->rend()) return;
    auto next = std::allocate_shared<List>(SmallBlockAllocator<List>(), *list_);
    // Turns the reverse position into a forward index: with three handlers and a match at index 1,
    // the distance to rend is 2, less 1 gives 1.
    next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
    list_ = std::move(next);
}

void GameEvent::DropDead() {
    if (!list_ ||
        std::all_of(list_->begin(), list_->end(), [](auto& h) { return h.TargetAlive(); }))
        return;
    auto next = std::allocate_shared<List>(SmallBlockAllocator<List>(), *list_);
    std::erase_if(*next, [](const EventHandler& h) { return !h.TargetAlive(); });
    list_ = std::move(next);
}

void GameEvent::Raise() {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot || snapshot->empty()) return;
    bool sawDead = false;
    for (const EventHandler& h : *snapshot)
        if (!h.Invoke()) sawDead = true;
    // Filters the current list, not the snapshot, so changes made by handlers during the raise are
    // kept.
    if (sawDead) DropDead();
}

void EventController::Awake() {
    eventManager = this;
}

}  // namespace zapper
