/*
 * Fades a single message in and out by driving a CanvasGroup's alpha from a coroutine. The static
 * Show goes through the instance recorded in Awake to show(), which stores the text and duration
 * in members, stops a running fade and starts a new one. The coroutine reads those members, so
 * they must be set before it starts.
 */
#include "services/toast.h"

#include "platform/log.h"
#include "platform/object.h"

namespace zentle {

namespace {
// A full fade takes about 1 / 0.05 = 20 ticks, nominally 0.2 seconds at 0.01 seconds each.
constexpr float kStep = 0.05f;       // opacity change per tick
constexpr float kTickSeconds = 0.01f;
}  // namespace

void Toast::Awake() {
    instance.reset(this);
    canvasGroup.reset(get<CanvasGroup>());
    if (canvasGroup) canvasGroup->alpha = 0;
    if (Object* label = object().child(0)) toastText.reset(label->get<Text>());
}

void Toast::Show(const std::string& text, float duration) {
    Toast* t = instance.get();
    if (!t) {
        Log::line("There is no toast object in the scene.");
        return;
    }
    t->show(text, duration);
}

void Toast::Disable() {
    if (Toast* t = instance.get(); t && t->canvasGroup) t->canvasGroup->alpha = 0;
}

// The running fade is always stopped, not only while the toast is visible: two messages in the
// same frame would otherwise fade one toast twice as fast.
void Toast::show(const std::string& text, float duration) {
    message = text;
    toastDuration = duration;
    if (m_fade.running()) StopCoroutine(m_fade);
    if (!object().activeInHierarchy()) {
        Log::line("The toast object is inactive; \"" + text + "\" is not shown.");
        return;
    }
    m_fade = StartCoroutine(fade());
}

Routine Toast::fade() {
    if (toastText) toastText->text = message;
    if (!canvasGroup) co_return;
    canvasGroup->alpha = 0;
    while (canvasGroup && canvasGroup->alpha < 1) {
        // The clamp lets alpha end at exactly 1, which ends the loop. The group is tested again
        // after each wait because it may be gone by then.
        canvasGroup->alpha = std::min(1.f, canvasGroup->alpha + kStep);
        co_await wait::realSeconds(kTickSeconds);
    }
    co_await wait::realSeconds(toastDuration);
    while (canvasGroup && canvasGroup->alpha > 0) {
        canvasGroup->alpha = std::max(0.f, canvasGroup->alpha - kStep);
        co_await wait::realSeconds(kTickSeconds);
    }
}

void Toast::LateUpdate() {
    // Keeps the label in step with message, also when message is changed through its bound field.
    if (toastText) toastText->text = message;
}

void Toast::bind(Binder<Toast>& b) {
    b.field("toastDuration", &Toast::toastDuration)
        .field("message", &Toast::message)
        .op("Disable", std::function<void(Toast&, const Value&)>([](Toast&, const Value&) { Toast::Disable(); }));
}

ZENTLE_COMPONENT(Toast)

}  // namespace zentle
