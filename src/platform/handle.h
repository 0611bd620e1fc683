#pragma once
// Weak references between objects and components. A handle reads as null as soon as its target
// has been destroyed, so a static Instance of a scene that is gone never dangles.
#include <memory>
#include <type_traits>

namespace zentle {

/// Base of everything a handle can point at: carries the liveness token.
class Lifetime {
public:
    Lifetime() : m_token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    const std::shared_ptr<char>& lifetimeToken() const { return m_token; }

protected:
    /// Called when the target is destroyed: every handle reads null from here on.
    void expire() { m_token.reset(); }

private:
    std::shared_ptr<char> m_token;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : m_ptr(o.rawUnchecked()), m_token(o.token()) {}

    void reset(T* p = nullptr) {
        m_ptr = p;
        if (p) m_token = static_cast<const Lifetime*>(p)->lifetimeToken();
        else m_token.reset();
    }
    T* get() const { return (m_ptr && !m_token.expired()) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    T* rawUnchecked() const { return m_ptr; }
    const std::weak_ptr<char>& token() const { return m_token; }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<char> m_token;
};

/// Fields set by scene files are references: the same weak handle.
template <class T>
using Ref = Handle<T>;

}  // namespace zentle
