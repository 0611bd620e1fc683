/*
 * Runs a control's listeners: first the bindings, which send a named operation to a target object,
 * then the functions added in code. A binding whose target is gone logs a line and the rest still
 * run.
 */
#include "platform/ui/ui_binding.h"

#include "platform/log.h"
#include "platform/object.h"

namespace zentle {

void UiBinding::invoke() const {
    Object* o = target.get();
    if (!o) {
        Log::line("UI binding \"" + op + "\": its target object is gone.");
        return;
    }
    o->sendMessage(op, arg);
}

int UiEvent::add(Listener fn) {
    m_listeners.emplace_back(m_nextId, std::move(fn));
    // Ids count upwards and aren't handed out again by clear() or remove().
    return m_nextId++;
}

void UiEvent::remove(int id) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
        if (it->first == id) { m_listeners.erase(it); return; }
}

void UiEvent::clear() { m_listeners.clear(); }

void UiEvent::invoke() {
    // Copies: a listener may change the lists (or destroy this control) while they run.
    const auto bindings = m_bindings;
    const auto listeners = m_listeners;
    for (auto& b : bindings) b.invoke();
    for (auto& [id, fn] : listeners) fn();
}

}  // namespace zentle
