// Stain wiping and opening doors on the fixture levels of tests/fixtures/cleaning: level 1 has
// an opaque stain at (340, 1160), a faint one (0.35) at (740, 1160), a cloth and a free ball;
// level 2 has two doors over the place of a cup.
#include "mechanics/wiping.h"

#include "mechanics_fixture.h"
#include "services/sounds_manager.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/tween.h"

namespace zentle::testing {
namespace {

using FootPrintCleaning::CleaningStains;
using FootPrintCleaning::ClothDrag;

class WipingTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("cleaning");
    }
    Object* prop(const std::string& n) { return gc->CurrentLevel->find("Props/" + n); }
    CleaningStains* stain(int i) { return gc->CurrentLevel->find("Items/G0/#" + std::to_string(i))->get<CleaningStains>(); }
};

TEST_F(WipingTest, EachPassOfTheClothFadesAStainByATenthAndCountsItOnce) {
    struct Case {
        int stain;
        int passesToCount;
    } cases[] = {{1, 4}, {0, 10}};
    openLevel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stain);
        CleaningStains* s = stain(c.stain);
        const Vec2 where = at(&s->object());
        const int before = gc->Objcount;
        pressAndMove(at(prop("Cloth")), where + Vec2{0, -150});
        for (int pass = 1; pass <= c.passesToCount; ++pass) {
            EXPECT_EQ(gc->Objcount, before) << "pass " << pass;
            moveTo(where, 3);                    // in: one pass
            moveTo(where + Vec2{0, -150}, 3);    // out again
        }
        EXPECT_EQ(gc->Objcount, before + 1);
        EXPECT_LE(s->img->color.a, 0.f);
        // More passes over a stain that is gone count nothing.
        moveTo(where, 3);
        moveTo(where + Vec2{0, -150}, 3);
        EXPECT_EQ(gc->Objcount, before + 1);
        lift();
    }
    EXPECT_FALSE(gc->islvlPlaying);  // both stains gone: the level is done
}

TEST_F(WipingTest, ABareFingerOverAStainDoesNothingAndTheClothGoesHome) {
    openLevel(1);
    CleaningStains* s = stain(0);
    pressAndMove({340, 700}, at(&s->object()));
    moveTo({340, 700});
    lift();
    EXPECT_FLOAT_EQ(s->img->color.a, 1.f);
    Object* cloth = prop("Cloth");
    const Vec3 home = cloth->position();
    pressAndMove(at(cloth), {540, 900});
    EXPECT_TRUE(ClothDrag::isDragging);
    EXPECT_FALSE(cloth->get<Image>()->raycastTarget);
    lift();
    EXPECT_FALSE(ClothDrag::isDragging);
    EXPECT_EQ(cloth->position(), Vec3(home.x, home.y, 0));
    EXPECT_TRUE(cloth->get<Image>()->raycastTarget);
    // The free ball follows the finger, and counts for nothing.
    pressAndMove(at(prop("Ball")), {200, 400});
    lift();
    EXPECT_NEAR(prop("Ball")->position().x, 200, 0.5f);
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(WipingTest, TheFreeItemPicksUpWithOneSoundPerDrag) {
    openLevel(1);
    Object* sound = engine.createObject("Sound");
    auto* sm = sound->add<SoundsManager>();
    sm->PickSource = sound->add<AudioSource>();
    auto pick = std::make_shared<AudioClip>();
    pick->name = "Pick";
    pick->samples.assign(4410, 1000);
    sm->PickSource->clip = pick;
    run(0.1);
    ASSERT_EQ(SoundsManager::controller.get(), sm);
    auto picks = [] {
        int n = 0;
        for (const auto& p : Audio::nullOutput()->played) n += p.clip == "Pick";
        return n;
    };
    Object* ball = prop("Ball");
    for (int drag = 1; drag <= 2; ++drag) {
        pressAndMove(at(ball), {200, 400}, 20);
        moveTo({300, 500}, 20);
        lift();
        EXPECT_EQ(picks(), drag);
    }
}

TEST_F(WipingTest, AClothThatGoesAwayMidWipeLeavesNoWipingFinger) {
    openLevel(1);
    pressAndMove(at(prop("Cloth")), {540, 900});
    ASSERT_TRUE(ClothDrag::isDragging);
    prop("Cloth")->setActive(false);
    EXPECT_FALSE(ClothDrag::isDragging);
    lift();
}

TEST_F(WipingTest, OpeningTheDoorsBringsTheItemsInWhileTheDoorsStillMove) {
    openLevel(2);
    Object* cup = item("G0/Cup");
    Object* left = gc->CurrentLevel->find("Doors/Left");
    EXPECT_EQ(cup->localScale().x, 0.f);  // the template does not pop its items in
    host.tap(at(left));
    run(0.8);
    EXPECT_TRUE(tween::isRunning(left));
    EXPECT_GT(cup->localScale().x, 0.5f);
    run(1.0);
    EXPECT_NEAR(left->position().x, gc->CurrentLevel->find("Doors/LeftOpen")->position().x, 0.5f);
    EXPECT_EQ(gc->DisplacedObjList.size(), 1u);
    // A second press on a door does not bring the items in again.
    host.tap(at(gc->CurrentLevel->find("Doors/Right")));
    run(1.0);
    EXPECT_EQ(gc->DisplacedObjList.size(), 1u);
}

}  // namespace
}  // namespace zentle::testing
