// Where the "Skip Level" tab rests when it has slid in, and where the top bar's home control
// sits: in every level of the run neither covers an item, a target or a control the player must
// reach, nor the hint card when it shows, nor each other.
#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "level/game_controller.h"
#include "level/level_verbs.h"
#include "menus/journey_fixture.h"
#include "state/models_tracking_list.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& s, const Box& b) {
    return s << "(" << b.x0 << ", " << b.y0 << ") .. (" << b.x1 << ", " << b.y1 << ")";
}

// The rectangle an element covers on the canvas, moved by `offset`.
Box boxOf(const Object& o, Vec3 offset = {}) {
    Box b;
    if (!o.rect()) return b;
    Vec3 c[4];
    o.rect()->worldCorners(c);
    for (const Vec3& p : c) {
        b.x0 = std::min(b.x0, p.x + offset.x);
        b.y0 = std::min(b.y0, p.y + offset.y);
        b.x1 = std::max(b.x1, p.x + offset.x);
        b.y1 = std::max(b.y1, p.y + offset.y);
    }
    return b;
}

// What the player acts on in a level: anything carrying a part of a mechanic (a drag, a drop
// place, a door, a stain, a key, a button), shown now or revealed later. Pictures, fades and
// sounds alone are scenery.
bool isPlayable(const Object& o) {
    static const std::set<std::string> scenery = {"Image", "CanvasGroup", "ModelInfo", "AudioSource", "ScaleUpDown",
                                                  "Animator"};
    for (auto& c : o.components())
        if (!scenery.count(c->type().name)) return true;
    return false;
}

// Two kinds of part no tab can hide: a holder that spans the whole canvas (the level's root, a
// cleaning layer), whose parts are checked one by one, and an edge zone lying off the canvas
// (the clear-out level's edges), which is reached anywhere along its length.
bool coverableByNothing(const Box& b) {
    const float w = std::min(b.x1, 1080.f) - std::max(b.x0, 0.f);
    const float h = std::min(b.y1, 1920.f) - std::max(b.y0, 0.f);
    return w * h >= 0.95f * 1080 * 1920 || w < 40 || h < 40;
}

// An edge zone along a whole side of the canvas (an item pushed up anywhere goes into the top
// one): a small control at that side leaves the rest of it to reach.
bool spansASide(const Box& b) { return std::max(b.x0, 0.f) <= 0 && std::min(b.x1, 1080.f) >= 1080; }

void collectPlayable(Object* o, std::vector<Object*>& out) {
    if (!o) return;
    if (isPlayable(*o) && o->rect() && !coverableByNothing(boxOf(*o))) out.push_back(o);
    for (Object* c : o->children()) collectPlayable(c, out);
}

class SkipTabPlacement : public JourneyFixture {};

TEST_F(SkipTabPlacement, CoversNothingThePlayerMustReachInAnyLevel) {
    startGame();
    TransitionEffect* effect = TransitionEffect::instance.get();
    ASSERT_NE(effect, nullptr);
    ASSERT_GE(effect->SkinBt_InOut.size(), 2u);
    int levels = 0, checked = 0;
    for (int index = 0; index < GlobalValues::LeftPuzzleModels; ++index) {
        GlobalValues::gameStarted = 0;  // no loading cover: the level lies where it rests at once
        GlobalValues::isLevelSelected = true;
        GlobalValues::CurLevelSelected = index;
        ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        run(4);  // the template has slid in and its items have popped in
        GameController* gc = GameController::Instance.get();
        ASSERT_NE(gc, nullptr);
        ASSERT_TRUE(gc->CurrentLevel);
        const std::string level = "level index " + std::to_string(index) + " (model " + std::to_string(gc->Cur_level) + ")";

        Object* tab = effect->SkipBtn.get();
        const Box shown = boxOf(*tab, effect->SkinBt_InOut[0]->position() - tab->position());
        ASSERT_TRUE(gc->HomeBtn) << level;
        EXPECT_TRUE(gc->HomeBtn->activeInHierarchy()) << level << ": no home control in the top bar";
        const Box home = boxOf(*gc->HomeBtn);
        std::vector<Object*> reach;
        collectPlayable(gc->CurrentLevel.get(), reach);
        // The bar's controls (with the hint's label, the count); the progress bar where it
        // slides to.
        const Vec3 barAt = gc->BarRefPos->position() - gc->Progressbar->position();
        std::vector<std::pair<Object*, Vec3>> bar;
        for (Object* control : {gc->HintBtn.get(), gc->CoinCounter.get(), gc->Progressbar.get()}) {
            const Vec3 offset = control == gc->Progressbar.get() ? barAt : Vec3{};
            bar.emplace_back(control, offset);
            for (Object* c : control->children()) bar.emplace_back(c, offset);
        }
        for (Object* o : reach) {
            ++checked;
            EXPECT_FALSE(shown.overlaps(boxOf(*o))) << level << ": the tab " << shown << " covers " << o->path() << " "
                                                    << boxOf(*o);
            EXPECT_FALSE(home.overlaps(boxOf(*o)) && !spansASide(boxOf(*o)))
                << level << ": the home control " << home << " covers " << o->path() << " " << boxOf(*o);
        }
        for (auto& [o, offset] : bar) {
            ++checked;
            EXPECT_FALSE(shown.overlaps(boxOf(*o))) << level << ": the tab " << shown << " covers " << o->path();
            EXPECT_FALSE(home.overlaps(boxOf(*o, offset))) << level << ": the home control " << home << " covers "
                                                           << o->path() << " " << boxOf(*o, offset);
        }
        EXPECT_FALSE(home.overlaps(shown)) << level << ": the home control " << home << " and the tab " << shown << " overlap";
        if (gc->modelInfo->isHint) {
            // The card and its heading ribbon, where they rest while the hint shows.
            const Vec3 toShown = gc->hintPnlPos[0]->position() - gc->HintPnl->position();
            std::vector<Object*> card{gc->HintPnl.get()};
            for (size_t i = 0; i < card.size(); ++i)
                for (Object* c : card[i]->children()) card.push_back(c);
            for (Object* part : card) {
                const Box b = boxOf(*part, toShown);
                EXPECT_FALSE(shown.overlaps(b)) << level << ": the tab " << shown << " covers the hint card's " << part->path()
                                                << " " << b;
                EXPECT_FALSE(home.overlaps(b)) << level << ": the home control " << home << " covers the hint card's "
                                               << part->path() << " " << b;
            }
        }
        ++levels;
    }
    std::cout << "skip tab and home control checked against " << checked << " items, targets and controls in " << levels
              << " levels\n";
    EXPECT_EQ(levels, 51);
}

// An item the player flings off the top-left corner is kept on the canvas, below the bar; it
// must not come to rest under the tab either, where its top would be hidden and a press there
// would open the skip's video. One level of each kind of loose item that can go up there.
struct Fling {
    int model;
    std::string item;
};

class SkipTabFling : public JourneyFixture, public ::testing::WithParamInterface<Fling> {};

TEST_P(SkipTabFling, AnItemFlungToTheCornerStaysClearOfTheTab) {
    startGame();
    TransitionEffect* effect = TransitionEffect::instance.get();
    ASSERT_NE(effect, nullptr);
    ASSERT_GE(effect->SkinBt_InOut.size(), 2u);
    const int index = levelIndexOfModel(GetParam().model);
    ASSERT_GE(index, 0);
    openLevel(index);
    run(6);  // the cover has lifted, the template has slid in and its items have popped in
    const std::string path = "LevelCanvas/Background/Level " + std::to_string(GetParam().model) + "/" + GetParam().item;
    Object* item = at(path);
    ASSERT_NE(item, nullptr);
    const Vec2 from = centreOf(*item), to{-500, 3000};
    Input::pushPointer({0, PointerPhase::Down, from});
    engine.step(1.0 / 60);
    for (int i = 1; i <= 20; ++i) {
        Input::pushPointer({0, PointerPhase::Move, from + (to - from) * (float(i) / 20)});
        engine.step(1.0 / 60);
    }
    Input::pushPointer({0, PointerPhase::Up, to});
    run(1);
    Object* tab = effect->SkipBtn.get();
    const Box shown = boxOf(*tab, effect->SkinBt_InOut[0]->position() - tab->position());
    const Box rest = boxOf(*item);
    EXPECT_LT(rest.x0, 540) << path << " was not flung to the corner: " << rest;
    EXPECT_GT(rest.y1, 1300) << path << " was not flung to the corner: " << rest;
    EXPECT_FALSE(shown.overlaps(rest)) << "the tab " << shown << " covers " << path << " " << rest;
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipTabFling,
                         ::testing::Values(Fling{1, "Items/Group0/Lamp"}, Fling{24, "Loose/Loose1/Beanie"},
                                           Fling{19, "Toys/Toys/Ball"}, Fling{14, "Laundry/Laundry/Red"}),
                         [](const auto& info) { return "model" + std::to_string(info.param.model); });

}  // namespace
