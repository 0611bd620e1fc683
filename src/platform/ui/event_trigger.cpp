/*
 * Each event runs the matching file entries in list order, then the matching code listeners in the
 * order they were added; an entry whose target is gone is logged and the rest still run.
 */
#include "platform/ui/event_trigger.h"

#include "platform/log.h"
#include "platform/object.h"

namespace zentle {

void EventTrigger::add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    m_listeners.emplace_back(type, std::move(fn));
}

void EventTrigger::fire(EventTriggerType type, PointerEventData& e) {
    // Copies: an operation may edit the lists or destroy this object.
    const auto entries = triggers;
    // Listeners added while an event is being handled first hear the next one.
    const auto listeners = m_listeners;
    for (auto& t : entries) {
        if (t.event != type) continue;
        if (Object* o = t.target.get()) o->sendMessage(t.op, t.arg);
        else Log::line("EventTrigger on \"" + object().path() + "\": the target of \"" + t.op + "\" is gone.");
    }
    for (auto& [k, fn] : listeners)
        if (k == type) fn(e);
}

ZENTLE_COMPONENT(EventTrigger)

}  // namespace zentle
