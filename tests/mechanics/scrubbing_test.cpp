// Scrubbing keys on the fixture level of tests/fixtures/scrubbing: three keys at (240, 810),
// (540, 810), (840, 810) with five pictures (k0..k4), a frame as the last child of the key group,
// a brush at (540, 360) and a free ball at (840, 360).
#include "mechanics/scrubbing.h"

#include "mechanics/sorting.h"
#include "mechanics_fixture.h"
#include "platform/resources.h"

namespace zentle::testing {
namespace {

class ScrubbingTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("scrubbing");
    }
    Object* prop(const std::string& n) { return gc->CurrentLevel->find("Props/" + n); }
    ButtonScript* key(int i) { return gc->CurrentLevel->find("Items/G0/#" + std::to_string(i))->get<ButtonScript>(); }
    ButtonCleaning* keyboard() { return gc->CurrentLevel->get<ButtonCleaning>(); }
    const std::shared_ptr<Sprite>& picture(size_t i) { return keyboard()->changingSprites.at(i); }

    /// Takes `what` and passes it over key k `passes` times (in from below, back out).
    void passOver(Object* what, int k, int passes) {
        const Vec2 where = at(&key(k)->object());
        const Vec2 out = where + Vec2{0, -200};
        pressAndMove(at(what), out);
        for (int i = 0; i < passes; ++i) {
            moveTo(where, 3);
            moveTo(out, 3);
        }
        lift();
        run(0.5);
    }
};

TEST_F(ScrubbingTest, EveryKeyStartsDirtyButTheLastChildKeepsItsPicture) {
    openLevel(0);
    ASSERT_EQ(keyboard()->changingSprites.size(), 5u);
    for (int k = 0; k < 3; ++k) {
        const auto& shown = key(k)->img->sprite;
        EXPECT_TRUE(shown == picture(0) || shown == picture(1)) << "key " << k;
    }
    Image* frame = gc->CurrentLevel->find("Items/G0/Frame")->get<Image>();
    ASSERT_NE(frame->sprite, nullptr);
    for (const auto& p : keyboard()->changingSprites) EXPECT_NE(frame->sprite, p);
}

TEST_F(ScrubbingTest, EachBrushPassShowsTheNextPictureAndTheFifthCountsOnce) {
    openLevel(0);
    ButtonScript* k = key(1);
    for (int pass = 1; pass <= 4; ++pass) {
        passOver(prop("Brush"), 1, 1);
        SCOPED_TRACE(pass);
        EXPECT_EQ(k->img->sprite, picture(size_t(pass)));
        EXPECT_EQ(k->index, pass + 1);
        EXPECT_FALSE(k->isCompleted);
        EXPECT_EQ(gc->Objcount, 0);
    }
    passOver(prop("Brush"), 1, 1);
    EXPECT_TRUE(k->isCompleted);
    EXPECT_EQ(gc->Objcount, 1);
    // The sixth pass only shakes the brush.
    passOver(prop("Brush"), 1, 1);
    EXPECT_EQ(gc->Objcount, 1);
    EXPECT_EQ(k->img->sprite, picture(4));
}

TEST_F(ScrubbingTest, ABareFingerOrAnotherItemLeavesTheKeyAsItWas) {
    openLevel(0);
    ButtonScript* k = key(0);
    const auto before = k->img->sprite;
    // A finger pressed on the empty floor and slid over the key drags nothing.
    pressAndMove({240, 700}, at(&k->object()));
    moveTo({240, 700});
    lift();
    passOver(prop("Ball"), 0, 6);
    EXPECT_EQ(k->img->sprite, before);
    EXPECT_EQ(k->index, 1);
    EXPECT_FALSE(k->isCompleted);
    EXPECT_EQ(gc->Objcount, 0);
}

TEST_F(ScrubbingTest, AllKeysScrubbedCompleteTheLevel) {
    openLevel(0);
    for (int k = 0; k < 3; ++k) passOver(prop("Brush"), k, 5);
    EXPECT_EQ(gc->Objcount, 3);
    EXPECT_FALSE(gc->islvlPlaying);
}

TEST_F(ScrubbingTest, OneFingerWhileTheKeyboardIsOut) {
    Input::setMultiTouchEnabled(true);
    openLevel(0);
    EXPECT_FALSE(Input::multiTouchEnabled());
    keyboard()->object().setActive(false);
    EXPECT_TRUE(Input::multiTouchEnabled());
}

}  // namespace
}  // namespace zentle::testing
