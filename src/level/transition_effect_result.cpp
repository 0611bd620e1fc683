// The result screen's show: dimming, title, stars, the picture and the buttons, each step started
// by name from the step before, and the reset that readies every element for the next showing.
#include "level/transition_effect.h"

#include "services/sounds_manager.h"
#include "platform/tween.h"

namespace zentle {

namespace {
std::vector<Object*> childrenOf(const Ref<Transform>& t) { return t ? t->children() : std::vector<Object*>{}; }
}  // namespace

void TransitionEffect::SetProperties() {
    const Vec3 zero(0, 0, 0);
    if (LevelObj) {
        LevelObj->setLocalScale(zero);
        LevelObj->setLocalPosition(zero);
    }
    if (HomeBtn) HomeBtn->setLocalScale(zero);
    if (NextBtn) NextBtn->setLocalScale(zero);
    // The greeting and Restart come in with the rest of the show, never on an empty card.
    if (RestartBtn) RestartBtn->setLocalScale(zero);
    if (greetingText) greetingText->object().setLocalScale(zero);
    if (emoji) {
        tween::stopAll(&emoji->object());
        if (emojiPos) {
            emoji->object().setPosition(emojiPos->position());
            emoji->object().setEulerAngles(emojiPos->eulerAngles());
        }
    }
    if (EmojiCanvas) EmojiCanvas->alpha = 0;
    for (Object* star : childrenOf(Stars)) {
        if (Image* img = star->get<Image>()) img->sprite = GoldStar;
        star->setLocalScale(zero);
    }
}

// Everything the show has scheduled and not yet done: the fade's callback, the delayed steps and
// the tweens of every element.
void TransitionEffect::stopShowSequence() {
    tween::stop(m_fade);
    CancelInvoke("starAnim");
    CancelInvoke("_ButtonAnim");
    if (LevelObj) tween::stopAll(LevelObj.get());
    if (HomeBtn) tween::stopAll(HomeBtn.get());
    if (NextBtn) tween::stopAll(NextBtn.get());
    if (RestartBtn) tween::stopAll(RestartBtn.get());
    if (greetingText) tween::stopAll(&greetingText->object());
    for (Object* star : childrenOf(Stars)) tween::stopAll(star);
    if (emoji) tween::stopAll(&emoji->object());
}

void TransitionEffect::_FadeEffect(float alpha) {
    if (!CompletionPnl) return;
    CompletionPnl->color = Color(0, 0, 0, alpha);
}

void TransitionEffect::_LevelScaleAnim() {
    if (LevelObj) {
        Object* title = LevelObj.get();
        tween::scale(title, Vec3(1.1f, 1.1f, 1.1f), 1.f).delay(0.25f).ease("easeOutElastic");
        if (LevelPos) tween::move(title, LevelPos->position(), 0.5f).delay(0.5f).ease("easeInOutCubic");
        // Begins after the first scale tween and replaces it.
        tween::scale(title, Vec3(1, 1, 1), 1.f).delay(0.5f).ease("easeOutElastic");
    }
    Invoke("starAnim", 0.75f);
    Invoke("_ButtonAnim", 1.f);
}

void TransitionEffect::starAnim() {
    int i = 0;
    for (Object* star : childrenOf(Stars)) {
        if (isGameOver)
            if (Image* img = star->get<Image>()) img->sprite = GrayStar;
        tween::scale(star, Vec3(1, 1, 1), 0.25f).delay(0.5f + 0.5f * float(i)).ease("easeOutElastic").onStart(this, "StarSound");
        ++i;
    }
    // The greeting comes in with the first star, the picture with the stars.
    if (greetingText) tween::scale(&greetingText->object(), Vec3(1, 1, 1), 0.6f).delay(0.5f).ease("easeOutBack");
    if (!emoji) return;
    Object* pic = &emoji->object();
    if (emojiPos) pic->setPosition(emojiPos->position());
    pic->setLocalScale(emoijVector);
    EmojiFade(0);
    tween::value(pic, 0.f, 1.f, 1.f).onUpdate(this, "EmojiFade").onComplete(this, "emojiAnimation");
}

void TransitionEffect::StarSound() {
    if (SoundsManager* s = SoundsManager::controller.get())
        if (s->StarSource) s->StarSource->play();
}

void TransitionEffect::EmojiFade(float alpha) {
    if (EmojiCanvas) EmojiCanvas->alpha = alpha;
}

void TransitionEffect::emojiAnimation() {
    if (isValueReset || !emoji) return;
    tween::scale(&emoji->object(), emoijVector * scaleMultiplier, 1.f).ease("spring");
}

void TransitionEffect::_ButtonAnim() {
    if (HomeBtn) tween::scale(HomeBtn.get(), Vec3(1, 1, 1), 1.f).delay(0.5f).ease("easeOutElastic");
    if (RestartBtn) tween::scale(RestartBtn.get(), Vec3(1, 1, 1), 1.f).delay(0.625f).ease("easeOutElastic");
    if (NextBtn) tween::scale(NextBtn.get(), Vec3(1, 1, 1), 1.f).delay(0.75f).ease("easeOutElastic");
}

// The wobble: right, left, straight, then the enlargement.
void TransitionEffect::emojiRightRotate() {
    if (emoji) tween::rotateZ(&emoji->object(), 7.f, 0.3f).ease("linear").onComplete(this, "emojiLeftRotate");
}

void TransitionEffect::emojiLeftRotate() {
    if (emoji) tween::rotateZ(&emoji->object(), -7.f, 0.3f).ease("linear").onComplete(this, "emojiZeroRotate");
}

void TransitionEffect::emojiZeroRotate() {
    if (emoji) tween::rotateZ(&emoji->object(), 0.f, 0.3f).ease("linear").onComplete(this, "emojiAnimation");
}

}  // namespace zentle
