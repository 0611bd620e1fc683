#pragma once
// The store's in-app review flow. requestReview() reports whether the flow (or its fallback)
// could start. The desktop has no review flow: it opens the store page through Links.
#include <functional>
#include <memory>

namespace zentle {

class StoreReview {
public:
    virtual ~StoreReview() = default;
    static StoreReview& get();
    /// Installs an implementation (tests); null restores the desktop one.
    static void set(std::unique_ptr<StoreReview> r);

    /// onDone (may be null) runs before this returns on the desktop.
    virtual void requestReview(std::function<void(bool ok)> onDone);
    int requestCount() const { return m_requests; }

protected:
    int m_requests = 0;
};

}  // namespace zentle
