#pragma once
// Pointer events wired in a file to operations by name: every entry whose event matches calls op
// (with arg) on its target. As the nearest handler of every event, it takes all pointer events of
// its object (objects above it get none from below it).
//
// "triggers": [{"event": "PointerDown" | "PointerUp" | "PointerClick" | "PointerEnter" |
//   "PointerExit" | "BeginDrag" | "Drag" | "EndDrag" | "Drop" | "InitializePotentialDrag",
//   "target": "<object path>", "op": "<operation>", "arg": <optional value>}]
#include <array>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_binding.h"

namespace zentle {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, BeginDrag, EndDrag, InitializePotentialDrag };
inline std::array<const char*, 10> zentleEnumNames(EventTriggerType) {
    return {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "Drag", "Drop", "BeginDrag", "EndDrag", "InitializePotentialDrag"};
}

struct EventTriggerEntry {
    EventTriggerType event = EventTriggerType::PointerClick;
    Handle<Object> target;
    std::string op;
    Value arg;
    static void bind(Binder<EventTriggerEntry>& b) {
        b.field("event", &EventTriggerEntry::event).field("target", &EventTriggerEntry::target).field("op", &EventTriggerEntry::op).field("arg", &EventTriggerEntry::arg);
    }
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    std::vector<EventTriggerEntry> triggers;
    /// A listener in code for one kind of event.
    void add(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    void OnPointerEnter(PointerEventData& e) override { fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { fire(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { fire(EventTriggerType::Drop, e); }
    static void bind(Binder<EventTrigger>& b) { b.field("triggers", &EventTrigger::triggers); }

private:
    void fire(EventTriggerType type, PointerEventData& e);
    std::vector<std::pair<EventTriggerType, std::function<void(PointerEventData&)>>> m_listeners;
};

}  // namespace zentle
