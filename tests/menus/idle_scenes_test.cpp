// Every scene of the game, left alone: once nobody has touched it for a while its decorations
// come to rest and a window stops presenting new frames; its draw lists never hold what cannot
// show.
#include <gtest/gtest.h>

#include "menus/home_fixture.h"
#include "platform/draw_list.h"
#include "platform/idle.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/scene_renderer.h"

namespace zentle::testing {
namespace {

struct IdleCase {
    const char* name;
    const char* scene;
    const char* tap;  // a control tapped once the scene is up ("" for none)
    // Frames a second a window may present while the scene is idle. What still moves then is
    // shown at the idle rate: a level's nudge of an item every 10-15 s (a 1.7 s jump that shows a
    // stuck player what to move), the tutorial's hand, which keeps showing the drag.
    int perSecond = 2;
    bool tutorialDone = true;
    int atLeastPerSecond = 0;  // a guide that must keep moving
};

const IdleCase kCases[] = {
    {"Home", "Home", ""},
    {"HomeLevelGrid", "Home", "HomeCanvas/SafeArea/LevelsButton"},
    {"HomeMiniGames", "Home", "HomeCanvas/SafeArea/MiniGamesButton"},
    {"Level", "ZentleLeft", "", 3},
    {"Tutorial", "ZentleLeft", "", 6, false, 3},
    {"Spa", "Spa", ""},
    {"DressUp", "Dress_Up", ""},
    {"MakeUp", "Make_Up", ""},
    {"Coloring", "Coloring", ""},
    {"RunnerWaiting", "Runner", ""},
};

// Triangles of the list that cannot change a pixel: every corner at most one step of alpha.
int invisibleTriangles(const DrawList& list) {
    int n = 0;
    for (const DrawCmd& c : list.cmds)
        for (uint32_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
            bool seen = false;
            for (int k = 0; k < 3; ++k) seen |= list.vertices[list.indices[i + uint32_t(k)]].color.a > DrawList::kInvisibleAlpha;
            n += seen ? 0 : 1;
        }
    return n;
}

int clearPictures(const DrawList& list) {
    int n = 0;
    for (const DrawCmd& c : list.cmds) n += c.texture && c.texture->coverage() == Texture::Coverage::Clear;
    return n;
}

class IdleScenes : public HomeFixture, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleScenes, ComeToRestAndDrawOnlyWhatShows) {
    const IdleCase& c = GetParam();
    Prefs::setInt("ZentleTutorial", c.tutorialDone ? 1 : 0);
    ASSERT_TRUE(SceneManager::loadSceneNow(c.scene));
    run(2.5);
    if (*c.tap) {
        ASSERT_NE(at(c.tap), nullptr) << c.tap;
        tap(c.tap);
    }
    DrawList list;
    FramePacer pacer;
    for (int i = 0; i < 60; ++i) {  // the scene as it opens and plays on its own
        engine.step(1.0 / 60);
        buildDrawList(list);
        pacer.shouldPresent(list, 540, 960);
        ASSERT_EQ(invisibleTriangles(list), 0) << "frame " << i;
        ASSERT_EQ(clearPictures(list), 0) << "frame " << i;
    }
    run(Idle::kRestAfter);
    ASSERT_TRUE(Idle::resting());
    const long before = pacer.presented();
    constexpr int kSeconds = 15;
    for (int i = 0; i < 60 * kSeconds; ++i) {
        engine.step(1.0 / 60);
        buildDrawList(list);
        pacer.shouldPresent(list, 540, 960);
    }
    EXPECT_LE(pacer.presented() - before, c.perSecond * kSeconds) << "frames presented in " << kSeconds << " s of an idle " << c.name;
    EXPECT_GE(pacer.presented() - before, c.atLeastPerSecond * kSeconds) << "frames presented in " << kSeconds << " s of an idle " << c.name;
    EXPECT_EQ(invisibleTriangles(list), 0);
    EXPECT_EQ(clearPictures(list), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, IdleScenes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<IdleCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zentle::testing
