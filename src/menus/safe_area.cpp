#include "menus/safe_area.h"

#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/screen.h"

namespace zentle {

namespace {
bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Anchored positions of every element below o, parents first.
void collectAnchored(Object* o, std::vector<std::pair<RectTransform*, Vec2>>& out) {
    for (Object* c : o->children()) {
        if (RectTransform* r = c->rect()) out.emplace_back(r, r->anchoredPosition());
        collectAnchored(c, out);
    }
}
}  // namespace

UiEventOf<Rect>& SafeAreaDetection::OnSafeAreaChanged() {
    static UiEventOf<Rect> event;
    return event;
}

void SafeAreaDetection::Awake() { _safeArea = Screen::safeArea(); }
void SafeAreaDetection::Start() { check(); }
void SafeAreaDetection::Update() { check(); }

void SafeAreaDetection::check() {
    const Rect now = Screen::safeArea();
    if (sameRect(now, _safeArea)) return;
    _safeArea = now;
    OnSafeAreaChanged().invoke(now);
}

void SafeAreaPanel::Awake() {
    _rectTransform = &object().ensureRect();
    RefreshPanel(Screen::safeArea());
}

void SafeAreaPanel::OnEnable() {
    if (!m_listener) m_listener = SafeAreaDetection::OnSafeAreaChanged().add([this](Rect r) { RefreshPanel(r); });
}

void SafeAreaPanel::OnDisable() {
    if (m_listener) SafeAreaDetection::OnSafeAreaChanged().remove(m_listener);
    m_listener = 0;
}

void SafeAreaPanel::RefreshPanel(Rect safeArea) {
    if (!_rectTransform) _rectTransform = &object().ensureRect();
    const float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0) return;
    // Local positions are what the engine keeps, so the elements inside are put back at their
    // anchored places once the panel's rectangle has changed.
    std::vector<std::pair<RectTransform*, Vec2>> inner;
    collectAnchored(&object(), inner);
    // A safe area reaching past the window is cut to it.
    _rectTransform->anchorMin = {clamp01(safeArea.x / w), clamp01(safeArea.y / h)};
    _rectTransform->anchorMax = {clamp01((safeArea.x + safeArea.w) / w), clamp01((safeArea.y + safeArea.h) / h)};
    _rectTransform->sizeDelta = {0, 0};
    _rectTransform->setAnchoredPosition({0, 0});
    for (auto& [r, p] : inner) r->setAnchoredPosition(p);
}

ZENTLE_COMPONENT(SafeAreaDetection)
ZENTLE_COMPONENT(SafeAreaPanel)

}  // namespace zentle
