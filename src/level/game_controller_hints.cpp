// Hints, the coin display and the nudge that makes a loose item jump now and then.
#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/texture.h"
#include "platform/tween.h"
#include "state/global_values.h"

namespace zentle {

// Part of the level start: the hint offers the finished level's picture.
void GameController::hintSetUp() {
    if (modelInfo && modelInfo->isHint) {
        if (HintBtn) {
            if (Object* badge = HintBtn->child(1)) badge->setActive(false);
            showOnCanvas(HintBtn.get(), true);
        }
        if (HintPnl) {
            if (Image* picture = HintPnl->get<Image>()) picture->sprite = Sprite::load("Level Images/" + std::to_string(Cur_level));
            if (Object* heading = HintPnl->child(0))
                if (Text* t = heading->findInChildren<Text>(true)) t->text = modelInfo->Hint_Heading;
        }
    } else {
        showOnCanvas(HintBtn.get(), false);
        showOnCanvas(HintPnl.get(), false);
    }
}

void GameController::GetHint() {
    if (!isHintUse) {
        // Only the first use in a level is booked; the stock never limits hints.
        isHintUse = true;
        const int count = GlobalValues::addSaturated(GlobalValues::Hints(), -1);
        GlobalValues::Hints(count);
        if (HintCounter) HintCounter->text = count == 0 ? std::string("+") : std::to_string(count);
        if (HintBtn)
            if (Object* badge = HintBtn->child(1)) badge->setActive(false);
        const Device& d = Device::get();
        Analytics::get().designEvent(d.productName() + ":" + d.version() + ":Hint Use For Level:" + std::to_string(Cur_level));
    }
    if (HintPnl && !hintPnlPos.empty() && hintPnlPos[0])
        tween::move(HintPnl.get(), hintPnlPos[0]->position(), 0.5f).ease("spring");
    // Every press shows the picture for the full 5 s: an earlier press's slide-out is dropped.
    CancelInvoke("ResetHint");
    Invoke("ResetHint", 5.f);
}

void GameController::ResetHint() {
    if (HintPnl && hintPnlPos.size() > 1 && hintPnlPos[1])
        tween::move(HintPnl.get(), hintPnlPos[1]->position(), 0.5f).ease("linear");
}

void GameController::UpdateCoinCounter() {
    Object* holder = CoinCounter ? CoinCounter->child(0) : nullptr;
    Object* label = holder ? holder->child(0) : nullptr;
    AvailableCoins = label ? label->get<Text>() : nullptr;
    if (!AvailableCoins) {
        Log::line("There is no coin display in the scene.");
        return;
    }
    AvailableCoins->text = std::to_string(GlobalValues::Coins());
}

Routine GameController::StartShakingObject() {
    for (;;) {
        co_await wait::seconds(float(Random::range(10, 15)));
        if (!islvlPlaying) co_return;

        shakeObject = nullptr;
        isShaked = false;
        auto held = [](Object& o) { return isItemDragged && isItemDragged(o); };
        // Draws are repeated while they hit the held item; when nothing else is left to draw,
        // this turn passes without a jump.
        bool anyFree = false;
        for (auto& h : DisplacedObjList)
            if (h && !held(*h)) anyFree = true;
        while (anyFree && !isShaked) {
            const int i = Random::range(0, int(DisplacedObjList.size()) - 1);
            Object* o = DisplacedObjList[size_t(i)].get();
            if (o && !held(*o)) {
                shakeObject = o;
                isShaked = true;
            }
        }

        if (Object* o = shakeObject.get()) {
            tween::scale(o, Vec3(1.2f, 1.2f, 1.2f), 0.5f).ease("easeOutBounce");
            tween::punchPosition(o, Vec3(40, 0, 0), 1.f).delay(0.5f);
            tween::scale(o, Vec3(1, 1, 1), 0.5f).delay(1.2f).ease("linear");
        }
    }
}

}  // namespace zentle
