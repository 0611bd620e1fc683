// A loose item let go over a place never bars that place: on one of the game's own levels of
// every drag family, a wrong item is left on the place of another, then the right item is
// dropped on it with the finger, and the place takes it.
//
// Which item goes where is learnt from the solver: it plays the level through a finger that only
// watches its drags (taps go through, so drawers open), so the level is still as it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mechanics/mechanics_fixture.h"
#include "mechanics/solve.h"
#include "platform/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"

namespace zentle::testing {
namespace {

struct Gesture {
    Vec2 from, to;
};

// A finger that lets taps through and keeps drags to itself, noting where each began and ended.
class WatchingHost : public EngineHost {
public:
    using EngineHost::EngineHost;
    std::vector<Gesture> drags;

protected:
    void sendPointer(PointerPhase phase, Vec2 p) override {
        switch (phase) {
            case PointerPhase::Down:
                m_down = p;
                m_moved = false;
                break;
            case PointerPhase::Move: m_moved = true; break;
            default:
                if (m_moved) {
                    drags.push_back({m_down, p});
                } else {
                    Input::pushPointer({0, PointerPhase::Down, m_down});
                    Input::pushPointer({0, PointerPhase::Up, p});
                }
                break;
        }
    }

private:
    Vec2 m_down;
    bool m_moved = false;
};

Object* draggedAt(Vec2 p) {
    Object* hit = Engine::get().system<EventSystem>().raycast(p);
    return hit ? EventSystem::handlerFor<IDragHandler>(hit) : nullptr;
}

bool partOf(Object* o, const Object* item) {
    for (; o; o = o->parent())
        if (o == item) return true;
    return false;
}

// Taken by a place: gone, in no loose state, or no longer catching touches.
bool takenByAPlace(const Handle<Object>& item) {
    Object* o = item.get();
    if (!o || !o->activeInHierarchy() || o->pendingDestroy()) return true;
    for (auto& c : o->components())
        if (auto* loose = dynamic_cast<ILooseItem*>(c.get()); loose && !loose->lyingLoose()) return true;
    if (std::abs(o->lossyScale().x) < 0.05f) return true;  // swallowed by a bin
    const auto* group = o->get<CanvasGroup>();
    return group && !group->blocksRaycasts;
}

struct Box {
    float x0, y0, x1, y1;
};

Box boxOf(const Object& o) {
    Vec3 c[4];
    o.rect()->worldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    return b;
}

// Whether a is drawn over b: later in the depth-first order of the tree.
bool drawnOver(const Object& a, const Object& b) {
    std::vector<const Object*> pa, pb;
    for (const Object* o = &a; o; o = o->parent()) pa.insert(pa.begin(), o);
    for (const Object* o = &b; o; o = o->parent()) pb.insert(pb.begin(), o);
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size() || i == pb.size()) return i < pa.size();
    return pa[i]->siblingIndex() > pb[i]->siblingIndex();
}

// The loose item covers part of the placed one: drawn over it where their rectangles meet.
bool covers(const Object& loose, const Object& placed) {
    const Box a = boxOf(loose), b = boxOf(placed);
    const bool meet = std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
    return meet && drawnOver(loose, placed);
}

struct Family {
    int model;
    const char* name;
    bool primeFirst = false;  // places that take the first kind dropped in: fill one first
    bool placedShows = false; // the placed item lies in the open (not shut in a box or a bin)
};

class LooseItemDropTest : public MechanicsFixture, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }
};

TEST_P(LooseItemDropTest, AWrongItemLeftOnAPlaceDoesNotBarTheRightOne) {
    openModel(GetParam().model, 4.0);
    if (HasFatalFailure()) return;

    WatchingHost watch(engine);
    (void)solve::playLevel(watch, 6.f, true);
    ASSERT_TRUE(gc->islvlPlaying) << "the watching finger placed nothing, yet the level ended";
    ASSERT_FALSE(watch.drags.empty()) << "the solver made no drag";

    // The right item and its place: the solver's first drag; a wrong one: the first item of
    // another name it drags elsewhere. Where a place takes the first kind dropped in, that first
    // item is put in for real, and the right one is the next of its name.
    Gesture right = watch.drags.front();
    Object* first = draggedAt(right.from);
    ASSERT_NE(first, nullptr) << "nothing to drag at the solver's first press";
    const std::string kind = first->name;
    if (GetParam().primeFirst) {
        pressAndMove(right.from, right.to, 18);
        lift();
        run(1.5);
        ASSERT_TRUE(takenByAPlace(Handle<Object>(first))) << "the first item was not taken";
        const Gesture* next = nullptr;
        for (const Gesture& g : watch.drags)
            if (Object* o = draggedAt(g.from); o && o != first && o->name == kind) {
                next = &g;
                break;
            }
        ASSERT_NE(next, nullptr) << "no second " << kind;
        right.from = next->from;
    }
    Handle<Object> rightItem(draggedAt(right.from));
    ASSERT_TRUE(rightItem);
    const Gesture* wrong = nullptr;
    for (const Gesture& g : watch.drags) {
        Object* o = draggedAt(g.from);
        if (o && o->name != kind && (GetParam().primeFirst || Vec2::distance(g.to, right.to) > 60)) {
            wrong = &g;
            break;
        }
    }
    ASSERT_NE(wrong, nullptr) << "no item of another kind going elsewhere";
    Handle<Object> wrongItem(draggedAt(wrong->from));

    // The wrong item let go on the right one's place.
    pressAndMove(wrong->from, right.to, 18);
    lift();
    run(1.5);
    EXPECT_FALSE(takenByAPlace(wrongItem)) << "the wrong item was taken by the place";
    EXPECT_TRUE(partOf(Engine::get().system<EventSystem>().raycast(right.to), wrongItem.get()))
        << "the wrong item does not lie over the place";

    // The right item dropped on it: the place takes it.
    ASSERT_TRUE(rightItem);
    pressAndMove(right.from, right.to, 18);
    lift();
    run(1.5);
    EXPECT_TRUE(takenByAPlace(rightItem)) << rightItem->name << " was not taken by its place";

    // And it shows there: the wrong item no longer lies over it, and is still on the level.
    if (GetParam().placedShows) {
        ASSERT_TRUE(rightItem && wrongItem);
        // Measured at rest: not while the level's nudge swells and jogs a loose item.
        for (int i = 0; i < 40 && (tween::isRunning(wrongItem.get()) || tween::isRunning(rightItem.get())); ++i) run(0.1);
        const Box w = boxOf(*wrongItem), r = boxOf(*rightItem);
        EXPECT_FALSE(covers(*wrongItem, *rightItem)) << wrongItem->name << " hides the placed " << rightItem->name << " (" << w.x0
                                                     << "," << w.y0 << " " << w.x1 << "," << w.y1 << " over " << r.x0 << "," << r.y0
                                                     << " " << r.x1 << "," << r.y1 << ")";
        EXPECT_FALSE(takenByAPlace(wrongItem)) << "the wrong item was taken on the way";
        EXPECT_NE(draggedAt(wrongItem->position().xy()), nullptr) << "the wrong item can no longer be picked up";
    }
}

// Not here, as no wrong item can be left on a place there: a row's slot takes any item; a lock
// has one key (and its level then places items as the placing family does); a challenge item
// dropped on the wrong place goes back to its strip.
INSTANTIATE_TEST_SUITE_P(Families, LooseItemDropTest,
                         ::testing::Values(Family{0, "placing", false, true}, Family{10, "sequence", false, true},
                                           Family{14, "sorting_areas", false, true}, Family{34, "placing", false, true},
                                           Family{19, "containers", true}, Family{21, "garbage"}, Family{24, "drawers"},
                                           Family{28, "cabinet"}),
                         [](const ::testing::TestParamInfo<Family>& i) {
                             return std::string(i.param.name) + "_model" + std::to_string(i.param.model);
                         });

}  // namespace
}  // namespace zentle::testing
