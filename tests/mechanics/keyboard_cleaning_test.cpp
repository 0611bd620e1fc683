// The game's own dusty keyboard, played with the finger: the brush erases the crumbs, the crumbs
// give way to the smudges, the spray held over its zone shines the keyboard up, and then the
// stage goes and the key grows in. The tool's sound plays only with sound on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mechanics/cleaning.h"
#include "mechanics/mechanics_fixture.h"
#include "platform/tween.h"
#include "state/global_values.h"
#include "state/models_tracking_list.h"

namespace zentle::testing {
namespace {

class KeyboardCleaningTest : public MechanicsFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }

    Object* stage(const std::string& path) { return gc->CurrentLevel->find("Cleaning/" + path); }

    /// Sweeps the finger, already down, over an object's rectangle in rows.
    void sweepOver(const Object& o, int rows) {
        Vec3 c[4];
        o.rect()->worldCorners(c);
        Vec2 lo = c[0].xy(), hi = c[0].xy();
        for (const Vec3& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        for (int r = 0; r < rows; ++r) {
            const float y = lo.y + 10 + (hi.y - lo.y - 20) * float(r) / float(rows - 1);
            moveTo({lo.x + 10, y}, 8);
            moveTo({hi.x - 10, y}, 24);
        }
    }
};

TEST_P(KeyboardCleaningTest, BrushThenSprayThenTheKeyGrowsIn) {
    const bool soundOn = GetParam() != 0;
    GlobalValues::isSound(soundOn ? 1 : 0);
    openModel(42, 0.5);
    ASSERT_FALSE(HasFatalFailure());
    Object* key = gc->CurrentLevel->find("Key Tray/Key");
    auto* cleaner = gc->CurrentLevel->find("Cleaning")->get<KeyboardCleaner>();
    ASSERT_NE(cleaner, nullptr);
    EXPECT_EQ(KeyboardCleaner::instance.get(), cleaner);
    EXPECT_EQ(key->localScale().x, 0.f);

    // The last tool, the brush, is in 3.5 s after the start plus its growing; the spray waits.
    run(4.5);
    Object* brush = stage("Tools/Brush");
    Object* spray = stage("Tools/Spray");
    EXPECT_NEAR(brush->localScale().x, 1.f, 0.05f);
    EXPECT_FALSE(spray->activeSelf());
    EXPECT_TRUE(stage("Dust/Crumbs")->activeSelf());
    EXPECT_FALSE(stage("Dust/Smudges")->activeSelf());

    pressAndMove(at(brush), at(stage("Dust/Crumbs")));
    sweepOver(*stage("Dust/Crumbs"), 8);
    EXPECT_TRUE(brush->get<ToolDrag>()->isDone);
    lift();
    run(2.3);
    EXPECT_FALSE(brush->activeSelf());
    EXPECT_FALSE(stage("Dust/Crumbs")->activeSelf());
    EXPECT_TRUE(stage("Dust/Smudges")->activeSelf());  // the second dirt picture for the last tool
    ASSERT_TRUE(spray->activeSelf());
    EXPECT_EQ(key->localScale().x, 0.f);

    // Taking the spray up leaves the smudges for it; held over its zone it wobbles, sounds
    // (with sound on) and fades the shine in.
    stage("Dust/Crumbs")->setActive(true);
    stage("Dust/Smudges")->setActive(false);
    pressAndMove(at(spray), at(stage("Zones/Spray")));
    EXPECT_FALSE(stage("Dust/Crumbs")->activeSelf());
    EXPECT_TRUE(stage("Dust/Smudges")->activeSelf());
    run(1.0);
    EXPECT_EQ(cleaner->ToolSound->isPlaying(), soundOn);
    EXPECT_TRUE(spray->get<ToolDrag>()->istriggered);
    run(4.3);
    EXPECT_TRUE(spray->get<ToolDrag>()->isDone);
    EXPECT_FALSE(cleaner->ToolSound->isPlaying());
    lift();
    run(1.3);
    EXPECT_FALSE(gc->CurrentLevel->find("Cleaning")->activeSelf());
    run(0.5);
    EXPECT_NEAR(key->localScale().x, 1.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sound, KeyboardCleaningTest, ::testing::Values(1, 0),
                         [](const auto& info) { return info.param ? std::string("On") : std::string("Off"); });

}  // namespace
}  // namespace zentle::testing
