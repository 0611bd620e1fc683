#pragma once
// Listener lists of UI controls (a button's onClick, say): bindings from the scene file, each
// calling an operation by name on an object, then listeners added in code.
//
// In a file: "onClick": [{"target": "<object path>", "op": "<operation>", "arg": <optional value>}]
// Bindings run in file order, then code listeners in the order added. A listener may add or clear
// listeners while the list runs: the change applies from the next invoke.
#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/value.h"

namespace zentle {

class Object;

struct UiBinding {
    Handle<Object> target;
    std::string op;
    Value arg;
    /// Calls op on every component of target that has it (logs when the target is gone).
    void invoke() const;
    static void bind(Binder<UiBinding>& b) { b.field("target", &UiBinding::target).field("op", &UiBinding::op).field("arg", &UiBinding::arg); }
};

class UiEvent {
public:
    using Listener = std::function<void()>;
    /// Returns an id for remove().
    int add(Listener fn);
    void remove(int id);
    /// Removes the code listeners; the file's bindings stay (as on a phone's UI toolkit).
    void clear();
    void invoke();
    size_t listenerCount() const { return m_listeners.size(); }
    std::vector<UiBinding>& bindings() { return m_bindings; }
    const std::vector<UiBinding>& bindings() const { return m_bindings; }

private:
    std::vector<UiBinding> m_bindings;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

/// Listener list with an argument (a slider's value).
template <class A>
class UiEventOf {
public:
    using Listener = std::function<void(A)>;
    int add(Listener fn) {
        m_listeners.emplace_back(m_nextId, std::move(fn));
        return m_nextId++;
    }
    void remove(int id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->first == id) { m_listeners.erase(it); return; }
    }
    void clear() { m_listeners.clear(); }
    void invoke(A a) {
        auto copy = m_listeners;
        for (auto& [id, fn] : copy) fn(a);
    }
    size_t listenerCount() const { return m_listeners.size(); }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

template <>
struct Codec<UiEvent> {
    static bool read(const Value& v, UiEvent& out, LoadContext& ctx, std::string& err) {
        return Codec<std::vector<UiBinding>>::read(v, out.bindings(), ctx, err);
    }
};

}  // namespace zentle
