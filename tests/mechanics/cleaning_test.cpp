// Cleaning stages played through the finger on a small fixture level (tests/fixtures/cleaning,
// level 0): four tools, used in the order 3, 2, 1, 0; tools 3 and 0 erase dirt pictures of
// 100 x 100 pixels shown at 400 x 400, tools 2 and 1 fade pictures in over their zones.
#include "mechanics/cleaning.h"

#include "level/model_info.h"
#include "mechanics_fixture.h"

namespace zentle::testing {
namespace {

class CleaningTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useFixtureAssets("cleaning");
    }
    Object* stage(const std::string& path) { return gc->CurrentLevel->find("Stage/" + path); }
    CleaningToolDrag* tool(const char* name) { return stage(std::string("Tools/") + name)->get<CleaningToolDrag>(); }
    /// Sweeps the finger, already down, over the 400 x 400 dirt at (540, 1260) in rows.
    void sweepDirt(int rows) {
        for (int r = 0; r < rows; ++r) {
            const float y = 1110.f + 300.f * float(r) / float(std::max(1, rows - 1));
            moveTo({350, y}, 6);
            moveTo({730, y}, 12);
        }
    }
};

/// An image of w x h opaque pixels, made in code, with a painter beside it.
struct Picture {
    Object* obj;
    Image* image;
    TexturePainter* painter;
    std::shared_ptr<Texture> original;
};
Picture makePicture(Engine& engine, int w, int h) {
    Picture p{};
    p.obj = engine.createObject("Dirt");
    p.obj->ensureRect().setSize({float(w), float(h)});
    p.image = p.obj->add<Image>();
    p.original = Texture::create(w, h, {100, 80, 60, 255});
    p.image->sprite = Sprite::create(p.original);
    p.painter = p.obj->add<TexturePainter>();
    return p;
}

TEST_F(CleaningTest, BrushCountsEachPixelOnceAndClampsAtTheEdges) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> strokes;
        int counted;
    } cases[] = {
        {"corner pixel: the 20 x 20 square in the corner", {{0, 0}}, 400},
        {"centre of 100 x 100: a 40 x 40 square", {{50, 50}}, 1600},
        {"the same place twice counts once", {{50, 50}, {50, 50}}, 1600},
        {"two overlapping strokes", {{50, 50}, {60, 50}}, 2000},
        {"far corner", {{99, 99}}, 441},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p = makePicture(engine, 100, 100);
        p.painter->InitializeTexture(p.image, true);
        for (auto [x, y] : c.strokes) p.painter->ApplyBrush(x, y);
        EXPECT_EQ(p.painter->paintedPixels, c.counted);
        EXPECT_EQ(p.painter->totalPixels, 10000);
        EXPECT_FLOAT_EQ(p.painter->ShowProgress(), float(c.counted) / 10000.f);
    }
}

TEST_F(CleaningTest, ErasingWritesAPrivateCopyAndLeavesTheOriginalClean) {
    Picture p = makePicture(engine, 100, 100);
    p.painter->InitializeTexture(p.image, true);
    ASSERT_NE(p.image->sprite->texture, p.original);
    p.painter->ApplyBrush(50, 50);
    EXPECT_EQ(p.image->sprite->texture->getPixel(50, 50).a, 0);
    EXPECT_EQ(p.image->sprite->texture->getPixel(30, 30).a, 0);
    EXPECT_EQ(p.image->sprite->texture->getPixel(29, 29).a, 255);
    EXPECT_EQ(p.original->getPixel(50, 50).a, 255);
    // The fixture's dirt picture from the cache stays opaque after a level erased its copy.
    openLevel(0);
    run(1.6);
    pressAndMove(at(stage("Tools/Brush")), {540, 1260});
    lift();
    EXPECT_GT(tool("Brush")->Progress, 0.f);
    EXPECT_EQ(Texture::load("Art/dirt")->getPixel(50, 50).a, 255);
}

TEST_F(CleaningTest, PaintingAtThePointerMapsTheRectangleToPixels) {
    Picture p = makePicture(engine, 100, 100);
    p.obj->setLocalPosition({540, 960, 0});
    p.obj->rect()->setSize({400, 400});
    p.painter->InitializeTexture(p.image, true);
    PointerEventData e;
    e.position = {540 - 200 + 4, 960 - 200 + 4};  // pixel (1, 1): the brush falls on the corner
    p.painter->Paint(e);
    EXPECT_EQ(p.painter->paintedPixels, 21 * 21);
    e.position = {2000, 2000};  // beyond the picture: clamped to its far corner
    p.painter->Paint(e);
    EXPECT_EQ(p.painter->paintedPixels, 2 * 21 * 21);
}

TEST_F(CleaningTest, APictureWithoutATextureIsLoggedAndNotErased) {
    Object* o = engine.createObject("Bare");
    auto* image = o->add<Image>();
    auto* painter = o->add<TexturePainter>();
    painter->InitializeTexture(image, true);
    painter->InitializeTexture(nullptr, true);
    painter->ApplyBrush(0, 0);
    EXPECT_TRUE(Log::contains("Please assign a valid UI Image with a readable texture."));
    EXPECT_EQ(painter->paintedPixels, 0);
    EXPECT_EQ(image->sprite, nullptr);
}

TEST_F(CleaningTest, ToolsComeInLastChildFirstAndTheStageEndsWithTheItems) {
    openLevel(0);  // 3 s in: the last tool waits to grow in at 3.5 s, the others are hidden
    EXPECT_TRUE(stage("Tools/Brush")->activeSelf());
    EXPECT_EQ(stage("Tools/Brush")->localScale().x, 0.f);
    run(1.6);  // 4.6 s: the last tool is in, the dirt pieces too
    EXPECT_TRUE(stage("Tools/Brush")->activeSelf());
    EXPECT_NEAR(stage("Tools/Brush")->localScale().x, 1.f, 0.05f);
    for (const char* other : {"Mop", "Buff", "Polish"}) EXPECT_FALSE(stage(std::string("Tools/") + other)->activeSelf());
    EXPECT_TRUE(stage("Dust/Heavy")->activeSelf());
    EXPECT_FALSE(stage("Dust/Light")->activeSelf());
    run(0.5);
    EXPECT_NEAR(stage("Dust/#2")->localScale().x, 1.f, 0.05f);

    // Tool 3 erases until half of its dirt is gone, then shrinks away with its dirt.
    pressAndMove(at(stage("Tools/Brush")), {350, 1410});
    sweepDirt(3);
    EXPECT_TRUE(tool("Brush")->isDone);
    EXPECT_GE(tool("Brush")->Progress, 0.5f);
    EXPECT_NEAR(stage("Tools/Brush/Icon")->get<Image>()->color.a, tool("Brush")->Progress, 1e-6f);
    lift();
    run(2.2);
    EXPECT_FALSE(stage("Tools/Brush")->activeSelf());
    EXPECT_FALSE(stage("Dust/Heavy")->activeSelf());
    EXPECT_TRUE(stage("Tools/Polish")->activeSelf());
    EXPECT_FALSE(stage("Tools/Buff")->activeSelf());

    // Tools 2 and 1 fade their pictures in over their own zones in 5 s.
    for (const char* name : {"Polish", "Buff"}) {
        SCOPED_TRACE(name);
        Object* zone = stage(std::string("Zones/") + name);
        pressAndMove(at(stage(std::string("Tools/") + name)), at(zone));
        run(5.2);
        EXPECT_TRUE(tool(name)->isDone);
        lift();
        run(2.2);
    }
    EXPECT_FLOAT_EQ(stage("Pictures/Shine")->get<Image>()->color.a, 1.f);
    // Tool 0 grows in with the second dirt picture in place of the first.
    EXPECT_TRUE(stage("Tools/Mop")->activeSelf());
    EXPECT_TRUE(stage("Dust/Light")->activeSelf());
    pressAndMove(at(stage("Tools/Mop")), {350, 1410});
    sweepDirt(3);
    lift();
    EXPECT_TRUE(tool("Mop")->isDone);
    EXPECT_NE(gc->CurrentLevel->find("Stage")->activeSelf(), false);
    run(1.3);
    EXPECT_FALSE(gc->CurrentLevel->find("Stage")->activeSelf());
    EXPECT_TRUE(gc->modelInfo->isscaling);
    EXPECT_TRUE(gc->modelInfo->isProgress);
    run(0.5);
    EXPECT_NEAR(item("G0/Cup")->localScale().x, 1.f, 0.05f);
}

TEST_F(CleaningTest, LettingGoOfAnUnfinishedToolSendsItHomeUprightWithItsProgress) {
    openLevel(0);
    run(1.6);
    Object* brush = stage("Tools/Brush");
    const Vec3 home = brush->position();
    pressAndMove(at(brush), {540, 1260});
    moveTo({600, 1300});
    const float progress = tool("Brush")->Progress;
    EXPECT_GT(progress, 0.f);
    EXPECT_LT(progress, 0.5f);
    brush->setLocalEulerAngles({0, 0, 7});
    lift();
    EXPECT_NEAR(brush->position().x, home.x, 0.01f);
    EXPECT_NEAR(brush->position().y, home.y, 0.01f);
    EXPECT_EQ(brush->localEulerAngles(), Vec3(0, 0, 0));
    EXPECT_TRUE(brush->get<Image>()->raycastTarget);
    EXPECT_FLOAT_EQ(tool("Brush")->Progress, progress);
    EXPECT_FALSE(tool("Brush")->isDone);
}

TEST_F(CleaningTest, AToolTakenUpWithAQuickFlickStaysUnderTheFinger) {
    openLevel(0);
    run(1.6);
    Object* brush = stage("Tools/Brush");
    pressAndMove(at(brush), {540, 1260}, 1);  // the drag begins far from where the finger went down
    for (Vec2 p : {Vec2{600, 1300}, Vec2{450, 1150}}) {
        moveTo(p, 4);
        EXPECT_NEAR(at(brush).x, p.x, 1.f);
        EXPECT_NEAR(at(brush).y, p.y, 1.f);
    }
    lift();
}

TEST_F(CleaningTest, AFadeToolOverAnotherZoneNeitherWobblesNorFades) {
    openLevel(0);
    run(1.6);
    pressAndMove(at(stage("Tools/Brush")), {350, 1410});
    sweepDirt(3);
    lift();
    run(2.2);
    Object* polish = stage("Tools/Polish");
    Image* shine = stage("Pictures/Shine")->get<Image>();
    pressAndMove(at(polish), at(stage("Zones/Buff")));
    run(1.0);
    EXPECT_FALSE(tool("Polish")->istriggered);
    EXPECT_EQ(polish->localEulerAngles().z, 0.f);
    EXPECT_EQ(shine->color.a, 0.f);
    // Over its own zone it wobbles within 2 degrees and the picture rises a fifth per second.
    moveTo(at(stage("Zones/Polish")));
    run(1.0);
    EXPECT_TRUE(tool("Polish")->istriggered);
    EXPECT_LE(std::abs(polish->localEulerAngles().z), 2.f);
    EXPECT_NEAR(shine->color.a, 0.2f, 0.03f);
    // Leaving the zone stops it upright; what faded in stays.
    moveTo({540, 300});
    run(0.1);
    EXPECT_FALSE(tool("Polish")->istriggered);
    EXPECT_EQ(polish->localEulerAngles().z, 0.f);
    const float kept = shine->color.a;
    run(0.5);
    EXPECT_FLOAT_EQ(shine->color.a, kept);
    lift();
}

}  // namespace
}  // namespace zentle::testing
