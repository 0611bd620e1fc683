/*
 * Passes a component's enabled changes on to the engine and runs its operations by name through
 * the type it was bound to.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/value.h"

namespace zentle {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    // Set before the engine is told, because componentEnabledChanged reads enabled() to choose
    // between enabling and disabling.
    m_enabled = on;
    if (m_object && Engine::current()) Engine::get().componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy();
}

bool Component::call(const std::string& op, const Value& arg) {
    if (m_destroyed) return false;
    if (const OpInfo* o = m_type ? m_type->op(op) : nullptr) {
        o->call(m_type->cast(this), arg);
        return true;
    }
    Log::line("No operation \"" + op + "\" on " + (m_type ? m_type->name : std::string("component")) + " of \"" +
              (m_object ? m_object->path() : std::string("?")) + "\".");
    return false;
}

bool Component::call(const std::string& op) { return call(op, Value()); }

}  // namespace zentle
