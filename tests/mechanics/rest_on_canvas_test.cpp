// An item let go at a side of the screen (the window reports a lift beyond its edge at the edge)
// rests wholly on it, turned to its resting tilt: never half off, where a player may think it lost.
#include <gtest/gtest.h>

#include <string>

#include "mechanics/mechanics_fixture.h"

namespace zentle::testing {
namespace {

struct RestCase {
    int model;
    const char* what;
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << "model " << c.model << " " << c.what; }

class RestOnCanvasTest : public MechanicsFixture, public ::testing::WithParamInterface<RestCase> {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }
};

TEST_P(RestOnCanvasTest, AnItemLetGoAtASideRestsWhollyOnTheScreen) {
    const RestCase c = GetParam();
    openModel(c.model, 4.0);
    ASSERT_FALSE(HasFatalFailure());
    Object* item = nullptr;
    for (Component* k : gc->CurrentLevel->findAllInChildren<Component>())
        if (k->type().name == c.what && k->object().activeInHierarchy()) {
            item = &k->object();
            break;
        }
    ASSERT_NE(item, nullptr) << c.what;
    Handle<Object> h(item);
    // Twice to each side, so that it rests tilted one way and then the other.
    for (Vec2 side : {Vec2{0, 900}, Vec2{1080, 700}, Vec2{0, 500}, Vec2{1080, 400}, Vec2{-3000, 800}}) {
        ASSERT_TRUE(h && h->activeInHierarchy());
        pressAndMove(at(h.get()), side, 16);
        lift();
        run(0.8);  // its scale back to 1
        Vec3 corners[4];
        h->rect()->worldCorners(corners);
        for (const Vec3& p : corners) {
            EXPECT_GE(p.x, -0.5f) << c.what << " let go at " << side.x << "," << side.y;
            EXPECT_LE(p.x, 1080.5f) << c.what << " let go at " << side.x << "," << side.y;
            EXPECT_GE(p.y, -0.5f) << c.what << " let go at " << side.x << "," << side.y;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Families, RestOnCanvasTest,
                         ::testing::Values(RestCase{0, "DragManager"}, RestCase{14, "DragSorting"},
                                           RestCase{17, "SameItemSort.ItemDrag"}, RestCase{19, "ItemDrag"},
                                           RestCase{21, "GarbageDrag"}, RestCase{24, "DrawerItemDrag"},
                                           RestCase{28, "MultiDrawerItemDrag"}),
                         [](const ::testing::TestParamInfo<RestCase>& i) { return "model" + std::to_string(i.param.model); });

}  // namespace
}  // namespace zentle::testing
