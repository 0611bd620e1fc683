// Keys, locks and rotation played through the finger on small fixture levels (tests/fixtures/keys):
// 0 a key level, 1 six tap-to-rotate pieces with the default targets, 2 one crooked painting.
#include "mechanics/keys.h"

#include <cmath>

#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "mechanics_fixture.h"
#include "platform/ui/canvas_group.h"

namespace zentle::testing {
namespace {

class KeysTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("keys");
    }
    Object* level(const std::string& path) { return gc->CurrentLevel->find(path); }
    Object* piece(int i) { return item("G0/" + std::to_string(i)); }
    void tapPiece(int i, int times) {
        for (int k = 0; k < times; ++k) host.tap(at(piece(i)));
    }
    /// A point on the painting at `bearing` degrees from its centre, `reach` canvas units out.
    Vec2 around(Object* o, float bearing, float reach = 100) {
        const float a = bearing * kDeg2Rad;
        return at(o) + Vec2(std::cos(a), std::sin(a)) * reach;
    }
};

TEST_F(KeysTest, KeyLetGoAwayFromTheLockStaysTiltedWhereItWasLetGo) {
    openLevel(0);
    Object* key = level("Tray/Key");
    Object* highlight = level("Lock/Key/Highlight");
    pressAndMove(at(key), {540, 700});
    EXPECT_TRUE(highlight->activeInHierarchy());
    EXPECT_FLOAT_EQ(key->get<CanvasGroup>()->alpha, 0.75f);
    lift();
    EXPECT_FALSE(highlight->activeSelf());
    EXPECT_NEAR(at(key).x, 540, 1.f);
    EXPECT_NEAR(at(key).y, 700, 1.f);
    EXPECT_FLOAT_EQ(key->localEulerAngles().z, -10.f);
    EXPECT_EQ(key->localScale(), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(key->get<CanvasGroup>()->alpha, 1.f);
    EXPECT_FALSE(level("Lock/Key")->get<KeyDrop>()->isplaced);
    // Let go again: the tilt swings the other way.
    host.tap(at(key));
    EXPECT_FLOAT_EQ(key->localEulerAngles().z, 10.f);
}

TEST_F(KeysTest, OnlyTheKeyOpensTheLock) {
    openLevel(0);
    host.drag(at(level("Tray/Stone")), at(level("Lock/Key")));
    run(2.0);
    EXPECT_FALSE(level("Lock/Key")->get<KeyDrop>()->isplaced);
    EXPECT_FALSE(level("Key In Lock")->activeSelf());
    EXPECT_TRUE(level("Lock")->activeSelf());
}

TEST_F(KeysTest, KeyStaysInItsTrayWhileTheLevelIsNotPlaying) {
    openLevel(0);
    Object* key = level("Tray/Key");
    const Vec3 rest = key->position();
    gc->islvlPlaying = false;
    host.drag(at(key), at(level("Lock/Key")));
    run(2.0);
    EXPECT_EQ(key->position(), rest);
    EXPECT_FALSE(level("Lock/Key")->get<KeyDrop>()->isplaced);
    EXPECT_FALSE(level("Key In Lock")->activeSelf());
    // Once play resumes the same drag opens it.
    gc->islvlPlaying = true;
    host.drag(at(key), at(level("Lock/Key")));
    EXPECT_TRUE(level("Lock/Key")->get<KeyDrop>()->isplaced);
}

TEST_F(KeysTest, KeyInTheLockOpensThePanelAndBringsTheItemsIn) {
    openLevel(0);
    Object* key = level("Tray/Key");
    EXPECT_EQ(gc->TotalObj, 2);  // the key does not count
    host.drag(at(key), at(level("Lock/Key")));
    EXPECT_TRUE(level("Lock/Key")->get<KeyDrop>()->isplaced);
    EXPECT_TRUE(level("Key In Lock")->activeSelf());
    EXPECT_FLOAT_EQ(key->get<CanvasGroup>()->alpha, 0.f);
    EXPECT_EQ(gc->Objcount, 0);
    run(1.5);  // the lock turns 1.5 s after the key went in
    EXPECT_FALSE(level("Key In Lock")->activeSelf());
    EXPECT_TRUE(level("Unlocked")->activeSelf());
    EXPECT_TRUE(level("Panel")->activeSelf());
    run(0.6);
    for (const char* n : {"Panel", "Lock", "Tray", "Unlocked", "Key In Lock"}) EXPECT_FALSE(level(n)->activeSelf()) << n;
    EXPECT_FALSE(level("Items")->activeSelf());
    run(1.0);
    EXPECT_TRUE(level("Items")->activeSelf());
    EXPECT_TRUE(gc->modelInfo->isscaling);
    EXPECT_TRUE(gc->modelInfo->isProgress);
    run(1.5);
    EXPECT_EQ(level("Items")->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(item("G0/Cup")->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(gc->DisplacedObjList.size(), 2u);
    // A second open request (a tap bound on the template too) changes nothing.
    KeyRotate::Instance->OnClick();
    run(2.0);
    EXPECT_EQ(gc->DisplacedObjList.size(), 2u);
    // The level's own items now play as usual.
    host.drag(at(item("G0/Cup")), at(target("G0/Cup")));
    host.drag(at(item("G0/Book")), at(target("G0/Book")));
    EXPECT_EQ(gc->Objcount, 2);
    EXPECT_FALSE(gc->islvlPlaying);
}

TEST_F(KeysTest, PiecesTurnThirtyDegreesATapAndWrapPastOneEighty) {
    openLevel(1);
    // Piece 1 (target -30) reaches it after 11 taps: 330 reads as -30.
    tapPiece(1, 10);
    EXPECT_EQ(shownAngle(*piece(1)), -60);
    tapPiece(1, 1);
    EXPECT_EQ(shownAngle(*piece(1)), -30);
    EXPECT_FLOAT_EQ(piece(1)->get<ClickRotate>()->Angle, -30.f);
    // Twelve taps bring a piece back where it started.
    tapPiece(2, 12);
    EXPECT_EQ(shownAngle(*piece(2)), 0);
    EXPECT_FALSE(ClickRotate::isCompleted);
}

TEST_F(KeysTest, LevelCompletesOnTheTapThatPutsTheLastPieceRight) {
    openLevel(1);
    // Targets 30, -30, 0, 0, -30, 30: pieces 2 and 3 already match.
    struct Step {
        int piece, taps;
    } steps[] = {{0, 1}, {1, 11}, {4, 11}};
    for (const Step& s : steps) {
        tapPiece(s.piece, s.taps);
        EXPECT_FALSE(ClickRotate::isCompleted) << "piece " << s.piece;
    }
    // Piece 3 knocked off and back: all but piece 5 match on the way, so nothing completes.
    tapPiece(3, 12);
    EXPECT_FALSE(ClickRotate::isCompleted);
    tapPiece(5, 1);
    EXPECT_TRUE(ClickRotate::isCompleted);
    EXPECT_TRUE(gc->islvlPlaying);
    run(1.1);
    EXPECT_FALSE(gc->islvlPlaying);
    // Once complete, taps are ignored.
    tapPiece(0, 1);
    EXPECT_EQ(shownAngle(*piece(0)), 30);
}

TEST_F(KeysTest, CrookedPaintingCountsOnlyWhenLetGoNearlyUpright) {
    openLevel(2);
    Object* painting = item("G0/Painting");
    auto* rot = painting->get<RotateTest>();
    ASSERT_EQ(gc->TotalObj, 1);
    // Grabbed on its right-hand axis (20 degrees) and swung to 3 degrees: not enough.
    pressAndMove(around(painting, 20), around(painting, 3));
    EXPECT_NEAR(painting->eulerAngles().z, 3.f, 0.05f);
    lift();
    run(1.0);
    EXPECT_FALSE(rot->RotationSet);
    EXPECT_EQ(gc->Objcount, 0);
    // Grabbed again and let go at 2.4 degrees: it counts, once, half a second later.
    pressAndMove(around(painting, 3), around(painting, 2.4f));
    lift();
    EXPECT_TRUE(rot->RotationSet);
    EXPECT_EQ(gc->Objcount, 0);
    run(0.6);
    EXPECT_EQ(gc->Objcount, 1);
    EXPECT_FALSE(gc->islvlPlaying);
}

TEST_F(KeysTest, CrookedPaintingCountsWhenUprightEvenIfTheGrabCrossedItsLeftSide) {
    openLevel(2);
    Object* painting = item("G0/Painting");
    // Grabbed just below its left-hand side (bearing -170) and pulled up past it to 170: the
    // grabbed point's bearing jumps from -180 to +180 on the way, yet the painting is upright.
    pressAndMove(around(painting, -170), around(painting, -179), 4);
    moveTo(around(painting, 179), 4);
    moveTo(around(painting, 170), 4);
    EXPECT_NEAR(std::remainder(painting->eulerAngles().z, 360.f), 0.f, 0.05f);
    lift();
    EXPECT_TRUE(painting->get<RotateTest>()->RotationSet);
    run(0.6);
    EXPECT_EQ(gc->Objcount, 1);
}

TEST_F(KeysTest, CrookedPaintingStopsTurningWhenTheFingerLeavesIt) {
    openLevel(2);
    Object* painting = item("G0/Painting");
    // Out along the same bearing (no turn), off the painting, then round: it stays at 20.
    pressAndMove(around(painting, 20, 100), around(painting, 20, 600));
    moveTo(around(painting, -40, 600));
    EXPECT_NEAR(painting->eulerAngles().z, 20.f, 0.05f);
    lift();
    run(1.0);
    EXPECT_FALSE(painting->get<RotateTest>()->RotationSet);
    // A press that began off the painting does not turn it when the finger slides on.
    pressAndMove({540, 1800}, around(painting, 0));
    moveTo(around(painting, 90));
    EXPECT_NEAR(painting->eulerAngles().z, 20.f, 0.05f);
    lift();
}

}  // namespace
}  // namespace zentle::testing
