#pragma once
// A short message that fades in, stays and fades out, on an object with a CanvasGroup whose
// child 0 carries the Text. There is no queue: a new message replaces the one showing and fades
// in afresh. Every wait counts real time, so a stopped game clock does not hold a toast.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace zentle {

class Toast : public Component {
public:
    static inline Handle<Toast> instance;

    float toastDuration = 2;  // seconds the message stays fully visible
    Ref<Text> toastText;      // child 0's text, found when the toast wakes
    std::string message;
    Ref<CanvasGroup> canvasGroup;

    /// Shows text for duration seconds in the scene's toast (logs when the scene has none).
    static void Show(const std::string& text, float duration);
    /// Hides the toast at once.
    static void Disable();

    void Awake() override;
    void LateUpdate() override;
    static void bind(Binder<Toast>& b);

private:
    void show(const std::string& text, float duration);
    Routine fade();
    RoutineHandle m_fade;
};

}  // namespace zentle
