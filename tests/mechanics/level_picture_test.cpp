// The level pictures: a template copy put into its solved look (what render-level draws), and the
// part of the canvas a level's hint and result pictures are framed on.
#include "mechanics/level_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "mechanics/mechanics_fixture.h"
#include "mechanics/sorting.h"
#include "platform/loader.h"
#include "platform/ui/canvas.h"

namespace zentle::testing {
namespace {

// Builds a level template on a bare canvas, without the game scene, puts it into its solved look
// and judges the result by comparing rectangles in world coordinates. Both suites follow the same
// order: copyOf makes the copy and steps one frame, arrangeSolved moves things, and only then is
// anything measured. One suite checks that the items to be sorted lie in something that accepts
// them, the other that the framed area holds a chosen object whole.
class LevelPictureTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }
    /// A copy of template `model` on a canvas of its own, laid out, as render-level makes it.
    Object* copyOf(int model) {
        auto tmpl = Resources::loadTemplate("Zentle Left/" + std::to_string(model));
        EXPECT_TRUE(tmpl) << model;
        // EXPECT_TRUE records the failure but carries on, and ASSERT cannot be used in a function
        // that returns a value, so null is returned for the caller to assert on.
        if (!tmpl) return nullptr;
        Object* root = engine.createObject("Level Picture");
        root->ensureRect();
        root->add<Canvas>();
        LoadResult loaded = Loader::instantiateChecked(*tmpl, root);
        EXPECT_TRUE(loaded.ok() && !loaded.roots.empty()) << model;
        if (!loaded.ok() || loaded.roots.empty()) return nullptr;
        Object* level = loaded.roots[0];
        if (level->rect()) level->rect()->setAnchoredPosition({0, 0});
        engine.step(1.0 / 60);
        return level;
    }
    // Grows a box from the first corner until it holds all four, so a turned object gets its
    // upright bounding box. Corners (0,0), (0,2), (4,2), (4,0) give x 0, y 0, w 4, h 2.
    static Rect rectOf(const Object& o) {
        Vec3 c[4];
        o.rect()->worldCorners(c);
        Rect r{c[0].x, c[0].y, 0, 0};
        for (const Vec3& p : c) {
            // The far edges are worked out from the old r, so all four values must exist before r
            // is overwritten.
            const float x0 = std::min(r.x, p.x), y0 = std::min(r.y, p.y);
            const float x1 = std::max(r.x + r.w, p.x), y1 = std::max(r.y + r.h, p.y);
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        return r;
    }
    static bool inside(Vec2 p, const Rect& r) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }
    // Two opposite corners are enough for upright boxes. Each is pulled in by one unit, so an
    // inner box from 100 to 200 is tested at 101 and 199 and may stick out by up to one unit.
    static bool covers(const Rect& outer, const Rect& inner) {
        return inside({inner.x + 1, inner.y + 1}, outer) && inside({inner.x + inner.w - 1, inner.y + inner.h - 1}, outer);
    }
};

class SortingPictureTest : public LevelPictureTest, public ::testing::WithParamInterface<int> {};

TEST_P(SortingPictureTest, EveryItemIsDrawnInWhatTakesIt) {
    Object* level = copyOf(GetParam());
    ASSERT_NE(level, nullptr);
    levelpicture::arrangeSolved(*level);
    // True when the item's centre lies in the rectangle of an accepting component; a receiver that
    // is switched off does not count.
    auto on = [&](Object& item, auto accepts) {
        const Vec2 c = item.position().xy();
        for (Component* k : level->findAllInChildren<Component>(true))
            if (accepts(k) && k->object().activeInHierarchy() && inside(c, rectOf(k->object()))) return true;
        return false;
    };
    int items = 0;
    // These items need a receiver of their own name, while the two kinds below are content with
    // any receiver of the matching type.
    for (DragSorting* d : level->findAllInChildren<DragSorting>(true)) {
        ++items;
        EXPECT_TRUE(on(d->object(), [&](Component* k) { return dynamic_cast<DropSorting*>(k) && k->object().name == d->object().name; }))
            << d->object().path();
    }
    for (SameItemSort::ItemDrag* d : level->findAllInChildren<SameItemSort::ItemDrag>(true)) {
        ++items;
        EXPECT_TRUE(on(d->object(), [](Component* k) { return dynamic_cast<SameItemSort::ItemDrop*>(k) != nullptr; })) << d->object().path();
    }
    for (ItemDrag* d : level->findAllInChildren<ItemDrag>(true)) {
        ++items;
        EXPECT_TRUE(on(d->object(), [](Component* k) { return dynamic_cast<ContainerDrop*>(k) != nullptr; })) << d->object().path();
    }
    // Without this a template holding none of the three item types would pass with nothing
    // checked.
    EXPECT_GT(items, 0);
}
// Range leaves out its end, so the models are 14 to 20.
INSTANTIATE_TEST_SUITE_P(Models, SortingPictureTest, ::testing::Range(14, 21));

struct FocusCase {
    int model;
    const char* mustShow;  // an object the picture must hold whole
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of FocusCase;
// failures then show the model and object instead of raw bytes.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << "model " << c.model << " " << c.mustShow; }

class FocusTest : public LevelPictureTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, ThePictureHoldsWhatTheLevelIsAbout) {
    Object* level = copyOf(GetParam().model);
    ASSERT_NE(level, nullptr);
    levelpicture::arrangeSolved(*level);
    Object* thing = level->findDeep(GetParam().mustShow);
    ASSERT_NE(thing, nullptr) << GetParam().mustShow;
    const Rect focus = levelpicture::focusOf(*level);
    EXPECT_TRUE(covers(focus, rectOf(*thing))) << "model " << GetParam().model << ": " << GetParam().mustShow;
}
// The case name is built from the model number alone, so a second case for the same model would
// clash.
INSTANTIATE_TEST_SUITE_P(Levels, FocusTest,
                         ::testing::Values(FocusCase{41, "Mud"},        // the whole car
                                           FocusCase{24, "Drawer0"},    // the dresser's drawers
                                           FocusCase{0, "Lipstick"}),   // the vanity's places
                         [](const ::testing::TestParamInfo<FocusCase>& i) { return "model" + std::to_string(i.param.model); });

}  // namespace
}  // namespace zentle::testing
