// The spa visit on the real scene, driven with the finger: the fixed order of the treatments,
// each tool working under the finger, the eyes closing for the tools, the end and the way out.
#include "challenges/spa/spa_fixture.h"

#include <algorithm>
#include <vector>

#include "services/sounds_manager.h"
#include "platform/world/quad_renderer.h"

namespace zentle::testing {
namespace {

TEST_F(SpaFixture, OnlyTheFirstBrushCanBeTakenAtTheStart) {
    EXPECT_TRUE(draggable(brush(0)));
    EXPECT_FALSE(draggable(brush(1)));
    EXPECT_FALSE(brush(1)->get<Collider2D>()->enabled());
    EXPECT_FALSE(draggable(shower()));
    EXPECT_FALSE(at("World/Tool Panel/Face Care")->activeSelf());

    // The shower stays put when the finger tries to take it out of turn.
    const Vec3 home = shower()->position();
    pickUp(shower());
    aim(shower(), shower(), screenOf(mask()));
    lift();
    EXPECT_EQ(shower()->position().x, home.x);
    EXPECT_EQ(shower()->position().y, home.y);
    EXPECT_EQ(spa->usedMaskBrushes, 0);
}

TEST_F(SpaFixture, TheBrushPaintsUnderItsTipAndKeepsTheBarWhenLetGoEarly) {
    Object* b = brush(0);
    const Vec3 home = b->position();
    pickUp(b);
    EXPECT_TRUE(eyesClosed());
    run(0.6);  // the brush turns to paint
    const Rect r = faceRect();
    const Vec2 spot{r.x + r.w * 0.3f, r.y + r.h * 0.45f};  // the left cheek
    aim(b, b->child(0), spot, 10);
    run(0.1);
    const float painted = spa->barFill();
    EXPECT_GT(painted, 0.0f);
    EXPECT_LT(painted, 0.5f);
    // The painting texture holds the mask where the tip is, and nothing far away from it.
    auto tex = spa->paintingSprite;
    const Vec2 u{(spot.x - r.x) / r.w, (spot.y - r.y) / r.h};
    EXPECT_GT(tex->getPixel(int(u.x * float(tex->width())), int(u.y * float(tex->height()))).a, 0);
    EXPECT_EQ(tex->getPixel(int(0.5f * float(tex->width())), int(0.85f * float(tex->height()))).a, 0);

    lift();
    run(0.5);
    EXPECT_FALSE(eyesClosed());
    EXPECT_TRUE(spa->brushUsed);
    EXPECT_NEAR(b->position().x, home.x, 0.02);
    EXPECT_NEAR(b->position().y, home.y, 0.02);
    EXPECT_FLOAT_EQ(spa->barFill(), painted);
    EXPECT_TRUE(draggable(b));  // not done yet: it can be taken again
    EXPECT_FALSE(draggable(shower()));

    // Taken again, it goes on from where it stopped.
    pickUp(b);
    aim(b, b->child(0), {r.x + r.w * 0.3f, r.y + r.h * 0.55f}, 10);
    run(0.1);
    EXPECT_GT(spa->barFill(), painted);
    lift();
}

TEST_F(SpaFixture, AFullMaskSendsTheBrushHomeAndUnlocksTheShower) {
    paintMask(0);
    EXPECT_FLOAT_EQ(spa->barFill(), 1.0f);
    EXPECT_FALSE(draggable(brush(0)));
    EXPECT_FALSE(brush(0)->get<Collider2D>()->enabled());
    EXPECT_TRUE(at("World/Tool Panel/Masks/Cream Jar/Done")->activeSelf());
    EXPECT_TRUE(draggable(shower()));
    EXPECT_FALSE(draggable(brush(1)));
    EXPECT_TRUE(EyesBlink::Instance->canEyeBlink) << "open, blinking now and then";
    // A blink may be under way: the eyes are open again within its 0.2 s.
    bool open = !eyesClosed();
    for (int i = 0; i < 15 && !open; ++i) {
        run(1.0 / 60);
        open = !eyesClosed();
    }
    EXPECT_TRUE(open);
}

TEST_F(SpaFixture, TheShowerWashesOnlyOnTheFaceAndThenTheSecondBrushIsNext) {
    paintMask(0);
    Object* dirt = at("World/Face/Dust/Dirt 1");
    pickUp(shower());
    EXPECT_TRUE(eyesClosed());
    EXPECT_TRUE(shower()->child(0)->activeSelf());  // the water runs
    Object* landing = shower()->child(0)->child(1);

    // Off the face (the water lands on the backdrop at the side): nothing fades.
    aim(shower(), landing, {30, 1700}, 4);
    const float offFace = spa->barFill();
    const float dirtAlpha = dirt->get<SpriteRenderer>()->color.a;
    aim(shower(), landing, {60, 1780}, 10);
    EXPECT_FLOAT_EQ(spa->barFill(), offFace);
    EXPECT_FLOAT_EQ(dirt->get<SpriteRenderer>()->color.a, dirtAlpha);

    // On the face every drag event takes 0.005 off the bar and the dirt.
    const Rect r = faceRect(100);
    aim(shower(), landing, {r.x + r.w / 2, r.y + r.h / 2}, 1);
    const float before = spa->barFill();
    aim(shower(), landing, {r.x + r.w / 3, r.y + r.h / 2}, 10);
    EXPECT_NEAR(spa->barFill(), before - 0.05f, 1e-4);
    EXPECT_LT(dirt->get<SpriteRenderer>()->color.a, 1.0f);

    rubShower();
    lift();
    run(0.6);
    EXPECT_EQ(spa->usedMaskBrushes, 1);
    EXPECT_FLOAT_EQ(shower()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(spa->barFill(), 0.0f);
    EXPECT_FLOAT_EQ(dirt->get<SpriteRenderer>()->color.a, 0.0f);
    EXPECT_FALSE(draggable(shower()));
    EXPECT_TRUE(draggable(brush(1)));
    EXPECT_TRUE(brush(1)->get<Collider2D>()->enabled());
    EXPECT_EQ(PaintController::Instance->counter, 0);
    EXPECT_EQ(spa->useableMaskMat, 1);
    EXPECT_EQ(spa->paintingSprite->getPixel(60, 60).a, 0);  // the painting is cleared
    EXPECT_FALSE(eyesClosed());
}

TEST_F(SpaFixture, TheShowerLetGoEarlyComesHomeAndPulsesAgain) {
    paintMask(0);
    const Vec3 home = shower()->position();
    pickUp(shower());
    const Rect r = faceRect(100);
    aim(shower(), shower()->child(0)->child(1), {r.x + r.w / 2, r.y + r.h / 2}, 20);
    lift();
    run(0.6);
    EXPECT_GT(spa->barFill(), 0.0f);
    EXPECT_LT(spa->barFill(), 1.0f);
    EXPECT_NEAR(shower()->position().x, home.x, 1e-3);
    EXPECT_TRUE(draggable(shower()));
    EXPECT_TRUE(tween::isRunning(shower()));
    EXPECT_FALSE(shower()->child(0)->activeSelf());
    EXPECT_EQ(spa->usedMaskBrushes, 0);
}

TEST_F(SpaFixture, AShowerWithoutItsWaterIsOnlyMoved) {
    paintMask(0);
    shower()->child(0)->setTag("Untagged");
    pickUp(shower());
    const Rect r = faceRect(100);
    aim(shower(), shower()->child(0)->child(1), {r.x + r.w / 2, r.y + r.h / 2}, 20);
    EXPECT_NEAR(screenOf(shower()->child(0)->child(1)).x, r.x + r.w / 2, 2.0f);  // it follows the finger
    EXPECT_FLOAT_EQ(spa->barFill(), 1.0f);  // but washes nothing
    EXPECT_FLOAT_EQ(at("World/Face/Dust/Dirt 1")->get<SpriteRenderer>()->color.a, 1.0f);
    lift();
    run(0.6);
    EXPECT_EQ(spa->usedMaskBrushes, 0);
    EXPECT_TRUE(draggable(shower()));
}

TEST_F(SpaFixture, TheSecondWashEndsTheMasksAndShowsTheFaceCarePage) {
    paintMask(0);
    washMask();
    paintMask(1);
    EXPECT_TRUE(at("World/Tool Panel/Masks/Clay Jar/Done")->activeSelf());
    washMask();
    EXPECT_EQ(spa->usedMaskBrushes, 2);
    EXPECT_TRUE(spa->flashing());
    EXPECT_TRUE(at("World/Tool Panel/Masks/Shower/Done")->activeSelf());
    EXPECT_FLOAT_EQ(at("World/Face/Freckles/Freckles L")->get<SpriteRenderer>()->color.a, 0.0f);
    run(2.5);
    EXPECT_FALSE(at("World/Tool Panel/Masks")->activeSelf());
    EXPECT_TRUE(at("World/Tool Panel/Face Care")->activeSelf());
    EXPECT_TRUE(draggable(cucumber(0)));
    EXPECT_TRUE(draggable(cucumber(1)));
    EXPECT_FALSE(draggable(tweezer()));
    EXPECT_FALSE(draggable(remover()));
    EXPECT_EQ(spa->canUsePanel, 1);
}

TEST_F(SpaFixture, CucumbersLandOnFreeEyesOnlyAndTheClockLeadsToTheTweezer) {
    finishMasks();
    // The first slice on the left eye; the pair stops pulsing as one and the other slice, still
    // in the panel, goes on pulsing by itself.
    EXPECT_TRUE(tween::isRunning(at("World/Tool Panel/Face Care/Cucumbers")));
    pickUp(cucumber(0));
    EXPECT_TRUE(eyesClosed());
    EXPECT_FALSE(tween::isRunning(at("World/Tool Panel/Face Care/Cucumbers")));
    EXPECT_TRUE(tween::isRunning(cucumber(1)));
    aim(cucumber(0), cucumber(0), screenOf(eye(0)), 12);
    EXPECT_NEAR(cucumber(0)->position().x, eye(0)->position().x, 1e-3);
    EXPECT_FALSE(draggable(cucumber(0)));
    EXPECT_EQ(eye(0)->tag(), "Untagged");
    EXPECT_EQ(spa->collidedCocumbers, 1);
    lift();

    // The second one on the same eye does not land; let go it flies home.
    const Vec3 home = cucumber(1)->position();
    pickUp(cucumber(1));
    aim(cucumber(1), cucumber(1), screenOf(eye(0)), 12);
    EXPECT_EQ(spa->collidedCocumbers, 1);
    lift();
    run(0.5);
    EXPECT_NEAR(cucumber(1)->position().x, home.x, 1e-3);
    EXPECT_NEAR(cucumber(1)->position().y, home.y, 1e-3);
    EXPECT_TRUE(draggable(cucumber(1)));

    // On the other eye it lands, and the clock runs.
    pickUp(cucumber(1));
    aim(cucumber(1), cucumber(1), screenOf(eye(1)), 12);
    lift();
    EXPECT_EQ(spa->collidedCocumbers, 2);
    EXPECT_EQ(spa->lastCocumber.get(), cucumber(1));
    EXPECT_FLOAT_EQ(cucumber(1)->localScale().x, cucumber(0)->localScale().x);  // a matching pair
    run(2.0);
    EXPECT_NEAR(at("Canvas/Clock")->position().x, at("Canvas/Clock Shown")->position().x, 1.0);
    EXPECT_TRUE(eyesClosed());
    EXPECT_FALSE(draggable(tweezer()));
    run(3.5);
    EXPECT_FALSE(eyesClosed());
    EXPECT_TRUE(draggable(tweezer()));
    EXPECT_LT(cucumber(0)->position().y, eye(0)->position().y - 5);
}

TEST_F(SpaFixture, ACucumberLetGoAwayFromTheEyesFliesHomeAsARestingCucumberAndPulses) {
    finishMasks();
    Object* c = cucumber(0);
    auto* picture = c->get<SpriteRenderer>();
    const auto resting = picture->sprite;
    const Vec3 home = c->position();
    pickUp(c);
    EXPECT_EQ(picture->sprite, spa->cocumberSP);  // a slice while it is carried
    EXPECT_NE(picture->sprite, resting);
    aim(c, c, {100, 1500}, 8);  // up the left side, beside the face
    lift();
    run(0.35);
    EXPECT_NEAR(c->position().x, home.x, 1e-3);
    EXPECT_NEAR(c->position().y, home.y, 1e-3);
    EXPECT_EQ(picture->sprite, resting);
    EXPECT_TRUE(tween::isRunning(c));
    EXPECT_TRUE(draggable(c));
    EXPECT_EQ(spa->collidedCocumbers, 0);
    EXPECT_TRUE(EyesBlink::Instance->canEyeBlink);  // open again (and blinking now and then)
}

TEST_F(SpaFixture, TheTenthHairPutsTheTweezerBackWhileTheFingerIsStillDown) {
    finishMasks();
    cucumbers();
    Object* t = tweezer();
    Object* tip = t->child(1);
    Object* brows = at("World/Face/Eye Brows");
    const Vec3 home = t->position();
    pickUp(t);
    run(0.4);
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 5; ++i) aim(t, tip, screenOf(brows->child(size_t(b))->child(size_t(i))), 8);
    ASSERT_EQ(spa->eyeBrowRemoving, 10);
    aim(t, tip, screenOf(at("World/Face/Head")), 2);  // the drag event that finds ten
    EXPECT_FALSE(draggable(t));
    run(0.6);  // still holding on: the tweezer has gone home by itself
    EXPECT_NEAR(t->position().x, home.x, 1e-3);
    EXPECT_NEAR(t->position().y, home.y, 1e-3);
    EXPECT_NEAR(Camera::main()->orthographicSize, 5.0f, 1e-3);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);  // back at its size in the panel
    EXPECT_TRUE(draggable(remover()));
    lift();
    EXPECT_EQ(spa->eyeBrowRemoving, 10);
}

TEST_F(SpaFixture, TheTweezerPlucksEachHairOnceAndNineHairsUnlockTheRemover) {
    finishMasks();
    cucumbers();
    Object* t = tweezer();
    Object* tip = t->child(1);
    Object* brows = at("World/Face/Eye Brows");
    auto hair = [&](int brow, int i) { return brows->child(size_t(brow))->child(size_t(i)); };

    pickUp(t);
    run(0.4);  // the camera zooms in
    EXPECT_NEAR(Camera::main()->orthographicSize, 3.0f, 1e-3);
    EXPECT_TRUE(eyesClosed());
    EXPECT_TRUE(t->child(0)->activeSelf());
    // The same hair twice counts once.
    const Vec2 first = screenOf(hair(0, 0));
    aim(t, tip, first, 8);
    aim(t, tip, first + Vec2{0, 150}, 6);
    aim(t, tip, first, 6);
    EXPECT_EQ(spa->eyeBrowRemoving, 1);
    // Seven more: eight in all, then let go — the tweezer comes back for more.
    for (int i = 1; i < 5; ++i) aim(t, tip, screenOf(hair(0, i)), 8);
    for (int i = 0; i < 3; ++i) aim(t, tip, screenOf(hair(1, i)), 8);
    EXPECT_EQ(spa->eyeBrowRemoving, 8);
    aim(t, tip, screenOf(at("World/Face/Head")), 8);  // away from the brows before letting go
    lift();
    run(0.6);
    EXPECT_NEAR(Camera::main()->orthographicSize, 5.0f, 1e-3);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    EXPECT_TRUE(draggable(t));
    EXPECT_FALSE(draggable(remover()));
    EXPECT_FALSE(t->child(2)->activeSelf());

    // One more and let go: nine completes the brows.
    pickUp(t);
    run(0.4);
    aim(t, tip, screenOf(hair(1, 4)), 10);  // the one under the brow, first on the way up
    EXPECT_EQ(spa->eyeBrowRemoving, 9);
    lift();
    run(0.6);
    EXPECT_FALSE(draggable(t));
    EXPECT_TRUE(t->child(2)->activeSelf());
    EXPECT_TRUE(draggable(remover()));
    run(3.0);
    EXPECT_LT(hair(1, 4)->position().y, Camera::main()->object().position().y - 5);  // every hair fell
}

TEST_F(SpaFixture, TheRemoverNeedsAllSevenPimplesThenTheTickEndsThroughTheResultScreen) {
    finishMasks();
    cucumbers();
    spa->eyeBrowRemoving = 9;  // the brows are done (plucking has its own test)
    pickUp(tweezer());
    lift();
    run(1.0);
    ASSERT_TRUE(draggable(remover()));

    Object* r = remover();
    Object* tip = r->child(1);
    Object* pimples = at("World/Face/Pimples");
    ASSERT_EQ(pimples->childCount(), 7u);
    std::vector<Handle<Object>> list;  // popped pimples are destroyed 0.7 s later
    for (Object* p : pimples->children()) list.emplace_back(p);
    pickUp(r);
    run(0.4);
    EXPECT_TRUE(eyesClosed());
    // The chin first, so that no later path crosses it; the last one is high on the forehead.
    for (int i : {6, 0, 1, 2, 3, 4}) aim(r, tip, screenOf(list[size_t(i)].get()), 10);
    EXPECT_EQ(spa->pimplesCount, 6);
    ASSERT_TRUE(list[4]);  // the last one popped is still there, hidden, with its little pop
    EXPECT_FLOAT_EQ(list[4]->get<SpriteRenderer>()->color.a, 0.0f);
    EXPECT_TRUE(list[4]->child(0)->activeSelf());
    EXPECT_FALSE(list[6]);
    aim(r, tip, screenOf(at("World/Face/Head")), 8);
    lift();
    run(0.8);
    EXPECT_EQ(pimples->childCount(), 1u);  // the popped ones are gone
    EXPECT_TRUE(draggable(r));
    EXPECT_FALSE(r->child(0)->activeSelf());
    Object* tick = at("Canvas/Tick");
    EXPECT_FLOAT_EQ(tick->localScale().x, 0.0f);

    pickUp(r);
    run(0.4);
    aim(r, tip, screenOf(list[5].get()), 10);
    EXPECT_EQ(spa->pimplesCount, 7);
    EXPECT_FALSE(draggable(r));  // put back at the very drag that found seven
    lift();
    run(0.6);
    EXPECT_FLOAT_EQ(r->localScale().x, 1.0f);
    EXPECT_TRUE(r->child(0)->activeSelf());
    EXPECT_TRUE(spa->flashing());
    run(1.2);
    EXPECT_NEAR(tick->localScale().x, 1.0f, 0.12f);

    Prefs::setInt("Coins", 10);
    host.tap(*screenCentreOf(*tick));
    run(0.2);
    TransitionEffect* t = TransitionEffect::instance.get();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Panel->child(1)->activeSelf());
    EXPECT_EQ(Prefs::getInt("Coins", 0), 15);  // a success pays 5 coins
}

namespace {

/// The lowest point of an object's sprite in the world, as it is turned and placed now.
float lowestPoint(Object* o) {
    const Rect r = o->get<SpriteRenderer>()->localBounds();
    const Mat4& m = o->localToWorld();
    float lowest = m.transformPoint({r.x, r.y, 0}).y;
    for (Vec2 c : {Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}})
        lowest = std::min(lowest, m.transformPoint({c.x, c.y, 0}).y);
    return lowest;
}

}  // namespace

// Below the chin lie the neck and the shirt. A plucked hair is seen as it twirls off the brow and
// fades out as it falls, gone before any of it is below the chin; so is every hair that falls
// when the brows are done.
TEST_F(SpaFixture, FallingHairsAreGoneBeforeTheyReachTheShirt) {
    finishMasks();
    cucumbers();
    Object* t = tweezer();
    Object* tip = t->child(1);
    Object* brows = at("World/Face/Eye Brows");
    std::vector<Object*> hairs;
    for (size_t b = 0; b < 2; ++b)
        for (Object* h : brows->child(b)->children()) hairs.push_back(h);
    const float chin = lowestPoint(at("World/Face/Head"));
    int framesWatched = 0, seenFalling = 0;
    auto watch = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            host.advanceFrames(1);
            ++framesWatched;
            for (Object* h : hairs) {
                const float a = h->get<SpriteRenderer>()->color.a;
                if (h->get<EyeBrow>()->plucked() && a > 0.99f && h->position().y < brows->child(0)->position().y - 0.5f)
                    ++seenFalling;
                if (lowestPoint(h) < chin) {
                    ASSERT_EQ(a, 0.0f) << h->path() << " is seen below the chin";
                }
            }
        }
    };
    pickUp(t);
    run(0.4);
    aim(t, tip, screenOf(hairs[0]), 8);
    ASSERT_EQ(spa->eyeBrowRemoving, 1);
    aim(t, tip, screenOf(at("World/Face/Head")), 8);  // out of the way while it falls
    watch(200);
    EXPECT_GT(seenFalling, 0) << "the hair is seen falling before it fades";
    EXPECT_LT(lowestPoint(hairs[0]), chin) << "it fell all the way";
    for (size_t i = 1; i < hairs.size(); ++i) aim(t, tip, screenOf(hairs[i]), 8);
    ASSERT_EQ(spa->eyeBrowRemoving, 10);
    aim(t, tip, screenOf(at("World/Face/Head")), 2);  // the tweezer goes home; every hair falls
    lift();
    watch(300);
    for (Object* h : hairs) {
        EXPECT_LT(lowestPoint(h), chin) << h->path();
        EXPECT_EQ(h->get<SpriteRenderer>()->color.a, 0.0f) << h->path();
    }
    EXPECT_EQ(framesWatched, 500);
}

// The treatment ends with a clean face: the dust, the freckles and the rings under the eyes are
// washed off by the two washes and stay off to the tick, and the stray hairs are gone (the
// pimples have their own test).
TEST_F(SpaFixture, TheTreatmentEndsWithACleanFace) {
    Object* rings = at("World/Face/Dark Eyes");
    ASSERT_GT(rings->childCount(), 0u) << "the face starts with rings under the eyes";
    auto seen = [](Object* group) {
        float most = 0;
        for (Object* c : group->children())
            if (auto* s = c->get<SpriteRenderer>(); s && c->activeInHierarchy()) most = std::max(most, s->color.a);
        return most;
    };
    for (const char* g : {"World/Face/Dust", "World/Face/Freckles", "World/Face/Dark Eyes"}) EXPECT_EQ(seen(at(g)), 1.0f) << g;
    paintMask(0);
    washMask();
    EXPECT_EQ(seen(at("World/Face/Dust")), 0.0f);
    EXPECT_EQ(seen(rings), 1.0f) << "the first wash takes the dust only";
    paintMask(1);
    washMask();
    for (const char* g : {"World/Face/Dust", "World/Face/Freckles", "World/Face/Dark Eyes"}) EXPECT_LT(seen(at(g)), 0.01f) << g;
    EXPECT_EQ(spa->usedMaskBrushes, 2) << "two washes end the masks; a third never comes";
    run(2.5);
    cucumbers();
    spa->eyeBrowRemoving = 10;  // the brows are done (plucking has its own test)
    pickUp(tweezer());
    lift();
    run(4.0);
    spa->pimplesCount = 7;
    pickUp(remover());
    lift();
    run(1.5);
    EXPECT_NEAR(at("Canvas/Tick")->localScale().x, 1.0f, 0.12f) << "the tick is up";
    for (const char* g : {"World/Face/Dust", "World/Face/Freckles", "World/Face/Dark Eyes"}) EXPECT_LT(seen(at(g)), 0.01f) << g;
    EXPECT_EQ(seen(at("World/Face/Eye Brows/Brow L")), 0.0f);
    EXPECT_EQ(seen(at("World/Face/Eye Brows/Brow R")), 0.0f);
}

TEST_F(SpaFixture, HomeButtonGoesHome) {
    host.tap(*screenCentreOf(*at("Canvas/Home Button")));
    run(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(SpaFixture, BackKeyOpensTheExitPanelWithoutStoppingTheTreatment) {
    pickUp(brush(0));
    Input::pushKey("back");
    run(1.2);
    Object* panel = at("Canvas/Exit Panel");
    EXPECT_NEAR(panel->localScale().x, 1.0f, 0.1f);
    EXPECT_FALSE(spa->brushUsed);  // the brush is still in hand and painting
    lift();
    run(0.5);

    host.tap(*screenCentreOf(*at("Canvas/Exit Panel/Card/Stay")));
    run(1.2);
    EXPECT_NEAR(panel->localScale().x, 0.0f, 1e-3);

    Input::pushKey("back");
    run(1.2);
    host.tap(*screenCentreOf(*at("Canvas/Exit Panel/Card/Leave")));
    run(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

// The exit question covers the spa from the frame back opens it: a tool picked up right after
// back stays in its place.
TEST_F(SpaFixture, NoToolIsTakenUnderTheExitQuestion) {
    Object* panel = at("Canvas/Exit Panel");
    for (int frames : {1, 3, 6, 9}) {
        SCOPED_TRACE(frames);
        Input::pushKey("back");
        for (int f = 0; f < frames; ++f) engine.step(1.0 / 60);
        pickUp(brush(0));
        run(0.3);
        EXPECT_FALSE(eyesClosed()) << "the brush was taken under the question";
        lift();
        run(1.2);
        EXPECT_NEAR(panel->localScale().x, 1.0f, 0.05f);
        host.tap(*screenCentreOf(*at("Canvas/Exit Panel/Card/Stay")));
        run(1.2);
        EXPECT_NEAR(panel->localScale().x, 0.0f, 1e-3);
    }
}

TEST_F(SpaFixture, BackAgainWhileTheExitQuestionIsUpStays) {
    Input::pushKey("back");
    run(1.2);
    Object* panel = at("Canvas/Exit Panel");
    EXPECT_NEAR(panel->localScale().x, 1.0f, 0.1f);
    Input::pushKey("back");
    run(1.2);
    EXPECT_NEAR(panel->localScale().x, 0.0f, 1e-3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Spa");
    // And the question opens again on the next back.
    Input::pushKey("back");
    run(1.2);
    EXPECT_NEAR(panel->localScale().x, 1.0f, 0.1f);
}

// The spa music is the spa's own: whichever way the player leaves for home, the home screen's
// tracks take over again.
TEST_F(SpaFixture, TheSpaMusicStaysInTheSpaWhicheverWayThePlayerLeaves) {
    struct Way {
        const char* name;
        std::vector<const char*> taps;  // after the back key when `back` is set
        bool back;
    };
    const Way ways[] = {
        {"the home button", {"Canvas/Home Button"}, false},
        {"the exit panel", {"Canvas/Exit Panel/Card/Leave"}, true},
    };
    Object* sound = Loader::instantiate("Persistent/SoundObject", nullptr);
    ASSERT_NE(sound, nullptr);
    engine.dontDestroyOnLoad(sound);
    SoundsManager* s = SoundsManager::controller.get();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->backgroundSource.get(), nullptr);
    ASSERT_NE(s->Spa, nullptr);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(SceneManager::loadSceneNow("Spa"));
        run(1.2);
        EXPECT_EQ(s->backgroundSource->clip, s->Spa);
        EXPECT_TRUE(s->backgroundSource->isPlaying());
        if (way.back) {
            Input::pushKey("back");
            run(1.2);
        }
        for (const char* path : way.taps) host.tap(*screenCentreOf(*at(path)));
        run(0.2);
        EXPECT_EQ(SceneManager::activeSceneName(), "Home");
        EXPECT_NE(s->backgroundSource->clip, s->Spa);
        EXPECT_NE(s->backgroundSource->clip, nullptr);
    }
}

}  // namespace
}  // namespace zentle::testing

namespace zentle::testing {
namespace {

class SpaMaskTest : public SpaFixture {
protected:
    /// The painting texture's pixel under a canvas point on the face.
    Color32 paintedAt(Vec2 p) {
        const Rect r = faceRect();
        auto tex = spa->paintingSprite;
        return tex->getPixel(int((p.x - r.x) / r.w * float(tex->width())), int((p.y - r.y) / r.h * float(tex->height())));
    }
};

}  // namespace

// The brush paints where the finger is, so the chin is reached with the finger on the chin.
TEST_F(SpaMaskTest, TheMaskGoesOnUnderTheFinger) {
    Object* b = brush(0);
    pickUp(b);
    run(0.6);  // it has turned in the hand
    const Rect r = faceRect();
    // The chin, close above the tray, and a cheek.
    for (Vec2 spot : {Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.12f}, Vec2{r.x + r.w * 0.3f, r.y + r.h * 0.38f}}) {
        SCOPED_TRACE(spot.y);
        for (int i = 1; i <= 6; ++i) {
            host.pointer(PointerPhase::Move, Vec2::lerp(host.lastPointer(), spot, float(i) / 6));
            host.advanceFrames(1);
        }
        run(0.1);
        EXPECT_NEAR(spa->brushTipPos.x, spot.x, 3);
        EXPECT_NEAR(spa->brushTipPos.y, spot.y, 3);
        EXPECT_GT(paintedAt(spot).a, 200) << "the mask is on under the finger";
    }
    lift();
}

// A quick stroke leaves a line: the frames between are filled, not just the points the finger
// was seen at.
TEST_F(SpaMaskTest, AQuickStrokeLeavesALineNotSpots) {
    Object* b = brush(0);
    pickUp(b);
    run(0.6);
    const Rect r = faceRect();
    const float y = r.y + r.h * 0.45f;
    aim(b, b->child(0), {r.x + r.w * 0.2f, y}, 6);
    run(0.1);
    aim(b, b->child(0), {r.x + r.w * 0.8f, y}, 1);  // in one frame across the face
    run(0.1);
    for (float f : {0.35f, 0.5f, 0.65f}) EXPECT_GT(paintedAt({r.x + r.w * f, y}).a, 200) << f;
    lift();
}

// A finished mask covers all of the face, with no spots the brush happened to miss.
TEST_F(SpaMaskTest, AFinishedMaskCoversTheWholeFace) {
    paintMask(0);
    ASSERT_EQ(spa->barFill(), 1.0f);
    auto ref = PaintController::Instance->referenceTex;
    ASSERT_NE(ref, nullptr);
    int missing = 0;
    for (int y = 0; y < ref->height(); ++y)
        for (int x = 0; x < ref->width(); ++x) missing += spa->paintingSprite->getPixel(x, y).a != ref->getPixel(x, y).a;
    EXPECT_EQ(missing, 0);
}

// The water lands under the finger, wherever the finger goes on the face: that is where it rinses.
TEST_F(SpaMaskTest, TheShowerRinsesUnderTheFinger) {
    paintMask(0);
    pickUp(shower());
    Object* landing = shower()->child(0)->child(1);
    const Rect r = faceRect();
    for (Vec2 spot : {Vec2{r.x + r.w * 0.3f, r.y + r.h * 0.38f}, Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.8f},
                      Vec2{r.x + r.w * 0.7f, r.y + r.h * 0.15f}}) {
        SCOPED_TRACE(std::to_string(spot.x) + ", " + std::to_string(spot.y));
        for (int i = 1; i <= 8; ++i) {
            host.pointer(PointerPhase::Move, Vec2::lerp(host.lastPointer(), spot, float(i) / 8));
            host.advanceFrames(1);
        }
        for (int i = 0; i < 12; ++i) {
            host.pointer(PointerPhase::Move, spot + Vec2{float(i % 2) * 4, 0});
            host.advanceFrames(1);
        }
        EXPECT_NEAR(screenOf(landing).x, spot.x, 5);
        EXPECT_NEAR(screenOf(landing).y, spot.y, 5);
        EXPECT_EQ(paintedAt(spot).a, 0) << "rinsed under the finger";
    }
    lift();
}

// The shower rinses the mask off where the water lands; what is left keeps the mask's colour
// instead of turning into a white film.
TEST_F(SpaMaskTest, TheShowerRinsesTheMaskWhereTheWaterLands) {
    paintMask(0);
    QuadRenderer* mask = this->mask()->get<QuadRenderer>();
    const Color tint = mask->material->color;
    pickUp(shower());
    Object* landing = shower()->child(0)->child(1);
    const Rect r = faceRect();
    const Vec2 spot{r.x + r.w * 0.3f, r.y + r.h * 0.38f}, far{r.x + r.w * 0.5f, r.y + r.h * 0.65f};
    aim(shower(), landing, spot, 4);
    for (int i = 0; i < 12; ++i) aim(shower(), landing, spot + Vec2{float(i % 2) * 4, 0}, 1);
    EXPECT_EQ(paintedAt(spot).a, 0) << "rinsed off where the water lands";
    EXPECT_GT(paintedAt(far).a, 200) << "still on elsewhere";
    EXPECT_FLOAT_EQ(mask->material->color.r, tint.r);
    EXPECT_FLOAT_EQ(mask->material->color.g, tint.g);
    EXPECT_FLOAT_EQ(mask->material->color.b, tint.b);
    EXPECT_LT(mask->material->color.a, tint.a) << "and thins as a whole";
    lift();
    run(0.6);
    // Let go early: the rest of the mask stays on, in its own colour, until it is washed off.
    EXPECT_GT(paintedAt(far).a, 200);
    EXPECT_FLOAT_EQ(mask->material->color.b, tint.b);
}

}  // namespace zentle::testing
