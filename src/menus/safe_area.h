#pragma once
// Keeping screen elements clear of notches and rounded corners.
//
// SafeAreaDetection notes the screen's safe area and raises OnSafeAreaChanged when it differs
// from the last one it saw (checked when it first becomes active, then every frame, so a
// resized desktop window is followed). SafeAreaPanel fits its own rectangle to the safe area
// while it is active; the elements under it keep their anchored places inside it.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/math.h"
#include "platform/ui/ui_binding.h"

namespace zentle {

class SafeAreaDetection : public Component {
public:
    /// Handlers receive the new safe area (window pixels, origin bottom-left).
    static UiEventOf<Rect>& OnSafeAreaChanged();

    Rect _safeArea;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void bind(Binder<SafeAreaDetection>&) {}

private:
    void check();
};

class SafeAreaPanel : public Component {
public:
    RectTransform* _rectTransform = nullptr;

    /// Anchors the rectangle to safeArea as parts of the window, with no extra size or offset.
    void RefreshPanel(Rect safeArea);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void bind(Binder<SafeAreaPanel>&) {}

private:
    int m_listener = 0;
};

}  // namespace zentle
