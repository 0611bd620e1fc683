/*
 * Turns the tween records on an element into engine tweens. Enabling the element plays the records
 * marked OnStartPlay in list order, and PlayTween, also bound as an operation, plays one by index.
 * Both take the same path: a record with a wait is held by a coroutine, one without is applied at
 * once, and the record's type then picks the tween.
 */
#include "menus/ui_tweener.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace zentle {

void TweenProperties::bind(Binder<TweenProperties>& b) {
    b.field("tweenType", &TweenProperties::tweenType)
        .field("initialVector", &TweenProperties::initialVector)
        .field("finalVector", &TweenProperties::finalVector)
        .field("waitInStart", &TweenProperties::waitInStart)
        .field("time", &TweenProperties::time)
        .field("animationType", &TweenProperties::animationType)
        .field("OnStartPlay", &TweenProperties::OnStartPlay)
        .field("SuddenMove", &TweenProperties::SuddenMove);
}

void UIElementTweener::OnEnable() {
    for (size_t i = 0; i < tweenProperties.size(); ++i)
        if (tweenProperties[i].OnStartPlay) PlayTween(int(i));
    rectTransform = object().rect();
}

void UIElementTweener::PlayTween(int i) {
    if (i < 0 || size_t(i) >= tweenProperties.size()) {
        Log::line(object().path() + ": UIElementTweener has no tween record " + std::to_string(i));
        return;
    }
    const TweenProperties& p = tweenProperties[size_t(i)];
    // Without a wait the record applies in this frame, so a pop from scale 0 never flashes the
    // element at its full size first.
    if (p.waitInStart <= 0) apply(p);
    else StartCoroutine(play(p));
}

// Takes the record by value, so the coroutine keeps its own copy through the wait even if
// tweenProperties changes.
Routine UIElementTweener::play(TweenProperties p) {
    co_await wait::seconds(p.waitInStart);
    apply(p);
}

void UIElementTweener::apply(const TweenProperties& p) {
    Object* o = &object();
    switch (p.tweenType) {
    case TweenType::position: {
        if (p.SuddenMove) o->setPosition(p.initialVector);
        // The tweens work on the local position; the anchored position is it less a fixed offset.
        Vec3 offset{0, 0, 0};
        // finalVector is an anchored place. With local x 150 and anchored x 50 the offset is 100,
        // so a final x of 20 becomes a local target of 120.
        if (RectTransform* r = o->rect()) {
            const Vec2 a = r->anchoredPosition();
            offset = Vec3{o->localPosition().x - a.x, o->localPosition().y - a.y, 0};
        }
        tween::moveLocalX(o, p.finalVector.x + offset.x, p.time).ease(p.animationType);
        tween::moveLocalY(o, p.finalVector.y + offset.y, p.time).ease(p.animationType);
        tween::moveLocalZ(o, p.finalVector.z, p.time).ease(p.animationType);
        break;
    }
    case TweenType::rotation:
        if (p.SuddenMove) o->setLocalEulerAngles(p.initialVector);
        tween::rotate(o, p.finalVector, p.time).ease(p.animationType);
        break;
    case TweenType::scale:
        // Scale records start from initialVector whether or not SuddenMove is set.
        o->setLocalScale(p.initialVector);
        tween::scale(o, p.finalVector, p.time).ease(p.animationType);
        break;
    }
}

void UIElementTweener::bind(Binder<UIElementTweener>& b) {
    b.field("tweenProperties", &UIElementTweener::tweenProperties).op("PlayTween", &UIElementTweener::PlayTween);
}

ZENTLE_COMPONENT(UIElementTweener)

}  // namespace zentle
