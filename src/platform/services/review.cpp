/*
 * Opens the store address from Settings through Links and hands the result to the callback, on one
 * shared object made at first use.
 */
#include "platform/services/review.h"

#include "platform/services/links.h"
#include "platform/services/settings.h"

namespace zentle {
namespace {

std::unique_ptr<StoreReview>& slot() {
    static std::unique_ptr<StoreReview> r;
    return r;
}

}  // namespace

StoreReview& StoreReview::get() {
    // After set() with null the slot is empty, so a new object is made and its count starts at 0.
    if (!slot()) slot() = std::make_unique<StoreReview>();
    return *slot();
}

void StoreReview::set(std::unique_ptr<StoreReview> r) { slot() = std::move(r); }

void StoreReview::requestReview(std::function<void(bool ok)> onDone) {
    ++m_requests;
    bool ok = Links::open(Settings::storeUrl());
    if (onDone) onDone(ok);
}

}  // namespace zentle
