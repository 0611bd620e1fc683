// The game's own cabinet levels (the chest of drawers and the bedside cabinet), played with the
// finger drawer by drawer: every drawer opens on screen below the HUD strip, its items and places
// are in view and not hidden under another part of the cabinet, and the level completes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mechanics/cabinets.h"
#include "mechanics/mechanics_fixture.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "state/models_tracking_list.h"

namespace zentle::testing {
namespace {

constexpr float kCanvasW = 1080;
constexpr float kHudBottom = 1720;  // coin counter, progress bar and hint button live above

struct Box {
    float x0, y0, x1, y1;
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box boxOf(const Object& o) {
    Vec3 c[4];
    o.rect()->worldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& v : c) {
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

// The last-drawn visible picture of the subtree under a canvas point (draw order = tree order).
void topmostVisible(Object* o, Vec2 p, Object*& top) {
    if (!o->activeInHierarchy()) return;
    if (auto* img = o->get<Image>(); img && img->enabled() && img->color.a > 0.01f && o->rect()) {
        const Vec3 s = o->lossyScale();
        if (std::abs(s.x) > 0.01f && std::abs(s.y) > 0.01f && boxOf(*o).contains(p)) top = o;
    }
    for (Object* c : o->children()) topmostVisible(c, p, top);
}

class CabinetLevelsTest : public MechanicsFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }

    void expectInView(const Object& o, const std::string& what) {
        const Box b = boxOf(o);
        EXPECT_GE(b.x0, 0.f) << what;
        EXPECT_LE(b.x1, kCanvasW) << what;
        EXPECT_GE(b.y0, 0.f) << what;
        EXPECT_LE(b.y1, kHudBottom) << what;
    }

    /// Every picture of every drawer that can be seen lies on screen, below the HUD strip.
    void expectCabinetInView(const MultiDrawer& cab, const std::string& when) {
        for (const Ref<Object>& d : cab.drawers)
            for (Image* img : d->findAllInChildren<Image>(false)) {
                const Object& part = img->object();
                const Vec3 s = part.lossyScale();
                if (img->enabled() && img->color.a > 0.01f && std::abs(s.x) > 0.01f && std::abs(s.y) > 0.01f)
                    expectInView(part, d->name + "/" + part.name + " " + when);
            }
    }

    Object* freePlace(const std::string& name) {
        Object* section = gc->ChildReference->child(size_t(MultiDrawer::currentIndex));
        for (MultiDrawerItemDrop* d : section->findAllInChildren<MultiDrawerItemDrop>(true))
            if (!d->hasPlaced && d->object().name == name) return &d->object();
        return nullptr;
    }

    /// Waits for the current drawer to stand open with its items shown.
    bool waitForDrawer() {
        MultiDrawer& cab = *MultiDrawer::Instance;
        for (int f = 0; f < 5 * 60; ++f) {
            Object* body = cab.drawers[size_t(MultiDrawer::currentIndex)].get();
            if (MultiDrawer::canInteract && !tween::isRunning(body) && !cab.DisplacedObjList.empty()) {
                run(1.2);  // the drawer's parts and items grow in, one after the other
                return true;
            }
            host.advanceFrames(1);
        }
        return false;
    }
};

TEST_P(CabinetLevelsTest, EveryDrawerOpensInViewAndTheLevelCompletes) {
    openModel(GetParam(), 2.5);
    MultiDrawer* cab = MultiDrawer::Instance.get();
    ASSERT_NE(cab, nullptr);
    // The whole cabinet stands on screen before anything opens.
    expectCabinetInView(*cab, "at the start");
    if (!cab->isBase) {
        Object* trigger = nullptr;
        for (Button* b : gc->CurrentLevel->findAllInChildren<Button>())
            for (const UiBinding& binding : b->onClick.bindings())
                if (binding.op == "OpenFristDrawer") trigger = &b->object();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(Engine::get().system<EventSystem>().raycast(at(trigger)), trigger);
        host.tap(at(trigger));
    }
    EventSystem* events = &Engine::get().system<EventSystem>();
    for (size_t stage = 0; stage < cab->drawers.size(); ++stage) {
        ASSERT_TRUE(waitForDrawer()) << "stage " << stage;
        const int index = MultiDrawer::currentIndex;
        Object* body = cab->drawers[size_t(index)].get();
        const std::vector<Ref<Object>> shown = cab->DisplacedObjList;
        ASSERT_FALSE(shown.empty());
        // The open drawer is at rest: nothing on it keeps moving (an inviting pulse included).
        for (Image* img : body->findAllInChildren<Image>(false))
            EXPECT_FALSE(tween::isRunning(&img->object())) << body->name << "/" << img->object().name;
        for (const Ref<Object>& ref : shown) {
            Object* item = ref.get();
            const std::string what = body->name + ": " + item->name;
            expectInView(*item, what);
            Object* place = freePlace(item->name);
            ASSERT_NE(place, nullptr) << what;
            expectInView(*place, what + "'s place");
            // The item is what a finger on it picks, and nothing is drawn over it.
            EXPECT_EQ(events->raycast(at(item)), item) << what;
            Object* top = nullptr;
            topmostVisible(gc->CurrentLevel.get(), at(item), top);
            EXPECT_EQ(top, item) << what << " is drawn under " << (top ? top->name : "nothing");
            // The place takes the drop, and lies in the open drawer, not under another part.
            EXPECT_EQ(events->raycast(at(place)), place) << what;
            top = nullptr;
            topmostVisible(gc->CurrentLevel.get(), at(place), top);
            ASSERT_NE(top, nullptr) << what;
            EXPECT_TRUE(top == body || top->isChildOf(body)) << what << "'s place is under " << top->name;
        }
        for (const Ref<Object>& ref : shown) {
            Object* item = ref.get();
            pressAndMove(at(item), at(freePlace(item->name)));
            lift();
            host.advanceFrames(1);
            EXPECT_TRUE(item->get<MultiDrawerItemDrag>()->isDrop) << body->name << ": " << item->name;
        }
        if (!gc->islvlPlaying) break;
    }
    run(3.0);  // the drawers have slid out for the final view
    EXPECT_EQ(gc->Objcount, gc->TotalObj);
    expectCabinetInView(*cab, "in the final view");
}

INSTANTIATE_TEST_SUITE_P(Cabinets, CabinetLevelsTest, ::testing::Values(27, 28));

// A wrong drop leaves the Bottle lying loose over the Teddy's place on the open base; the Teddy
// dropped on its own place (onto the loose Bottle) must still be taken, and the level finished.
TEST_F(CabinetLevelsTest, AnItemLyingLooseOverAPlaceDoesNotBarItsOwnItem) {
    openModel(28, 2.5);
    MultiDrawer* cab = MultiDrawer::Instance.get();
    ASSERT_NE(cab, nullptr);
    ASSERT_TRUE(waitForDrawer());
    auto shownItem = [&](const std::string& name) -> Object* {
        for (const Ref<Object>& o : cab->DisplacedObjList)
            if (o && o->name == name) return o.get();
        return nullptr;
    };
    Object* teddy = shownItem("Teddy");
    Object* bottle = shownItem("Bottle");
    ASSERT_TRUE(teddy && bottle);
    Object* teddyPlace = freePlace("Teddy");
    ASSERT_NE(teddyPlace, nullptr);
    const Vec2 onTeddysPlace = at(teddyPlace);

    pressAndMove(at(bottle), onTeddysPlace);
    lift();
    run(1.0);
    ASSERT_FALSE(bottle->get<MultiDrawerItemDrag>()->isDrop);
    EXPECT_EQ(Engine::get().system<EventSystem>().raycast(onTeddysPlace), bottle);

    pressAndMove(at(teddy), onTeddysPlace);
    lift();
    run(1.0);
    EXPECT_TRUE(teddy->get<MultiDrawerItemDrag>()->isDrop);
    EXPECT_EQ(gc->Objcount, 1);

    // The rest of the cabinet, drawer by drawer, with the finger.
    for (int stage = 0; stage < 4 && gc->islvlPlaying; ++stage) {
        ASSERT_TRUE(waitForDrawer()) << "stage " << stage;
        const std::vector<Ref<Object>> shown = cab->DisplacedObjList;
        for (const Ref<Object>& ref : shown) {
            Object* item = ref.get();
            if (!item || item->get<MultiDrawerItemDrag>()->isDrop) continue;
            Object* place = freePlace(item->name);
            ASSERT_NE(place, nullptr) << item->name;
            pressAndMove(at(item), at(place));
            lift();
            run(0.1);
            EXPECT_TRUE(item->get<MultiDrawerItemDrag>()->isDrop) << item->name;
        }
    }
    run(3.0);
    EXPECT_EQ(gc->Objcount, gc->TotalObj);
}

}  // namespace
}  // namespace zentle::testing
