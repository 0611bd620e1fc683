/*
 * Covers images, text and the pass that turns canvases into a draw list. Some tests call an
 * image's draw directly and measure the vertices, while others build the whole list to check
 * order, opacity and clipping. Fields read from JSON are compared with those set in code, and bad
 * input is checked by the message it leaves. Texts are judged by the size of the texture they
 * render, so no exact glyph pixels are needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loader.h"
#include "platform/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace zentle;
using namespace zentle::uitest;

namespace {

float triangleArea(const DrawList& dl) {
    float sum = 0;
    // Writing the bound as i + 2 keeps it valid for an empty list, where size() - 2 would wrap
    // round because the type is unsigned.
    for (size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
        const Vec2 a = dl.vertices[dl.indices[i]].pos, b = dl.vertices[dl.indices[i + 1]].pos,
                   c = dl.vertices[dl.indices[i + 2]].pos;
        // Half the absolute cross product of two edges, so the winding of a triangle does not
        // matter. Overlapping triangles are counted twice, which means a shape that covers itself
        // shows up as too much area.
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

Template parse(const std::string& json) {
    std::string err;
    Template t;
    // The file name appears at the front of logged messages, which the missing-sprite test
    // compares.
    t.file = "image.json";
    t.root = Value::parseJson(json, &err);
    // Only marks the test as failed and carries on, as ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_EQ(err, "");
    return t;
}

}  // namespace

// The draw list is a member, so each test starts with an empty one. Direct draw calls add to it,
// while buildDrawList starts it afresh.
class UiImage : public ::testing::Test, public UiFixture {
protected:
    void SetUp() override { Log::clear(); }
    DrawList dl;
};

TEST_F(UiImage, FillAmountIsClampedBySetterAndFile) {
    Object* o = box("Bar", {540, 960}, {100, 100});
    auto* img = o->get<Image>();
    img->setFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1);
    img->setFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0);
    // The loader has to clamp as the setter does: 2.5 becomes 1, -3 becomes 0, and 0.4 is kept.
    for (auto [json, expect] : {std::pair{"2.5", 1.0f}, std::pair{"-3", 0.0f}, std::pair{"0.4", 0.4f}}) {
        auto t = parse(std::string(R"({"name":"P","components":[{"type":"Image","fillAmount":)") + json + "}]}");
        Object* p = Loader::instantiate(t, canvas);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->get<Image>()->fillAmount(), expect) << json;
    }
}

TEST_F(UiImage, FileFieldsReadByName) {
    auto t = parse(R"({"name":"P","rect":{"size":[200,100]},"components":[{"type":"Image","color":"#ff000080",
        "fillMethod":"Horizontal","fillOrigin":1,"fillClockwise":false,"raycastTarget":false,
        "alphaHitTestMinimumThreshold":0.5,"preserveAspect":true,"sprite":null}]})");
    Object* p = Loader::instantiate(t, canvas);
    ASSERT_NE(p, nullptr);
    auto* img = p->get<Image>();
    // The file gives no imageType. The fill fields alone make the image a filled one.
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(img->fillOrigin, 1);
    EXPECT_FALSE(img->fillClockwise);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_FLOAT_EQ(img->alphaHitTestMinimumThreshold, 0.5f);
    EXPECT_TRUE(img->preserveAspect);
    // The last two hex digits are alpha: 80 in hex is 128, giving about 0.502.
    EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-3);

    auto plain = parse(R"({"name":"S","components":[{"type":"Image","imageType":"Simple","fillAmount":0.5}]})");
    EXPECT_EQ(Loader::instantiate(plain, canvas)->get<Image>()->type, ImageType::Simple) << "imageType wins";
    auto sliced = parse(R"({"name":"T","components":[{"type":"Image","imageType":"Sliced"}]})");
    EXPECT_EQ(Loader::instantiate(sliced, canvas)->get<Image>()->type, ImageType::Sliced);

    auto bad = parse(R"({"name":"Q","components":[{"type":"Image","fillMethod":"Spiral"}]})");
    LoadResult r = Loader::instantiateChecked(bad, canvas);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors[0].find("Image.fillMethod"), std::string::npos) << r.errors[0];
    // The message must also list the accepted names, so finding one of them is enough to prove
    // that it does.
    EXPECT_NE(r.errors[0].find("Radial360"), std::string::npos) << r.errors[0];
}

TEST_F(UiImage, FilledGeometryCoversTheFilledShare) {
    struct Case { FillMethod method; int origin; bool clockwise; float amount; float share; };
    const Case cases[] = {
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f},  {FillMethod::Radial360, 1, false, 0.25f, 0.25f},
        {FillMethod::Radial360, 2, true, 0.5f, 0.5f},    {FillMethod::Radial360, 3, true, 0.875f, 0.875f},
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f},    {FillMethod::Radial90, 2, false, 0.5f, 0.5f},
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f},   {FillMethod::Horizontal, 1, true, 0.3f, 0.3f},
        {FillMethod::Vertical, 1, true, 0.6f, 0.6f},     {FillMethod::Radial360, 0, true, 0.0f, 0.0f},
        {FillMethod::Radial360, 0, true, 1.0f, 1.0f},
    };
    Object* o = box("Dial", {540, 960}, {200, 200});
    o->setLocalEulerAngles({0, 0, 30});
    // 1.5 x 0.5 = 0.75, so the full box covers 200 x 200 x 0.75 = 30000 units and a quarter fill
    // covers 7500. Turning and stretching it also shows that the fill is cut in the image's own
    // space.
    o->setLocalScale({1.5f, 0.5f, 1});  // area scales by 0.75 whatever the rotation
    auto* img = o->get<Image>();
    img->type = ImageType::Filled;
    for (auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->setFillAmount(c.amount);
        // Without this the triangles of earlier cases would be added to the area of the current
        // one.
        dl.clear();
        img->draw(dl, Mat4::identity(), 1);
        EXPECT_NEAR(triangleArea(dl), 200 * 200 * 0.75f * c.share, 1.0f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST_F(UiImage, RadialQuarterFromTheBottomClockwiseCoversTheBottomLeftQuarter) {
    Object* o = box("Dial", {540, 960}, {200, 200});
    auto* img = o->get<Image>();
    img->type = ImageType::Filled;
    // Method, origin and direction are left at their defaults, so this test fixes those too:
    // changing a default would move the quarter elsewhere.
    img->setFillAmount(0.25f);
    img->draw(dl, Mat4::identity(), 1);
    for (auto& v : dl.vertices) {
        // The box is centred on (540, 960), so staying at or below both values means staying in
        // the bottom left quarter.
        EXPECT_LE(v.pos.x, 540 + 1e-3);
        EXPECT_LE(v.pos.y, 960 + 1e-3);
    }
}

TEST_F(UiImage, SimpleQuadFollowsTheFullTransform) {
    Object* parent = engine.createObject("Parent", canvas);
    parent->ensureRect().sizeDelta = {0, 0};
    parent->setPosition({540, 960, 0});
    parent->setLocalEulerAngles({0, 0, 90});
    Object* o = box("Tile", {540, 960}, {200, 100}, parent);
    // Scales the tile along its own x axis, to 400 by 100, before the parent's quarter turn swaps
    // the two extents on screen.
    o->setLocalScale({2, 1, 1});
    auto* img = o->get<Image>();
    img->color = {1, 0, 0, 0.5f};
    img->draw(dl, Mat4::identity(), 0.5f);
    ASSERT_EQ(dl.vertices.size(), 4u);
    // 400 wide x 100 high, turned a quarter anticlockwise: 100 wide, 400 high.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& v : dl.vertices) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        y1 = std::max(y1, v.pos.y);
        // The colour's alpha of 0.5 times the 0.5 passed to draw.
        EXPECT_FLOAT_EQ(v.color.a, 0.25f);
    }
    EXPECT_NEAR(x1 - x0, 100, 1e-3);
    EXPECT_NEAR(y1 - y0, 400, 1e-3);
    EXPECT_EQ(dl.cmds.at(0).texture, nullptr) << "no sprite: a flat colour";
}

TEST_F(UiImage, AlphaThresholdHitTestsThePicturesPixels) {
    // 4 x 2 texture: the left half clear, the right half opaque.
    auto tex = Texture::create(4, 2, {255, 255, 255, 255});
    // Clears columns 0 and 1 in both rows, and leaves columns 2 and 3 with the opaque white the
    // texture was created with.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tex->setPixel(x, y, {255, 255, 255, 0});
    tex->apply();
    Object* back = box("Back", {540, 960}, {600, 600});
    Object* o = box("Shape", {540, 960}, {400, 200});
    auto* img = o->get<Image>();
    img->sprite = Sprite::create(tex);
    EXPECT_EQ(events().raycast({400, 960}), o) << "no threshold: the whole rectangle hits";
    img->alphaHitTestMinimumThreshold = 0.5f;
    // The shape spans x from 340 to 740. At 400 the hit is 60 / 400 = 0.15 across, which is column
    // 0 of 4 and clear. At 700 it is 0.9 across, in the opaque column 3.
    EXPECT_EQ(events().raycast({400, 960}), back) << "clear pixels let the hit through";
    EXPECT_EQ(events().raycast({700, 960}), o);
    img->alphaHitTestMinimumThreshold = 1.0f;
    // The comparison has to include equality, or a threshold of 1 would reject even opaque pixels.
    EXPECT_EQ(events().raycast({700, 960}), o) << "fully opaque passes a threshold of 1";
}

TEST_F(UiImage, SpriteFromAFileThatIsMissingLogsAndStaysEmpty) {
    auto t = parse(R"({"name":"P","components":[{"type":"Image","sprite":"Nowhere/none"}]})");
    Object* p = Loader::instantiate(t, canvas);
    // Unlike an unknown fillMethod, a missing sprite does not fail the load. The object is created
    // without a picture, and the log names the file, object and field.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->get<Image>()->sprite, nullptr);
    EXPECT_TRUE(Log::contains("image.json: P: Image.sprite: no sprite \"Nowhere/none\"")) << (Log::lines().empty() ? "" : Log::lines().back());
}

// ---- The canvas pass ------------------------------------------------------------------------

TEST_F(UiImage, RendererDrawsCanvasesInSortingOrderAndTreeOrder) {
    Object* a = box("A", {100, 100}, {10, 10});
    a->get<Image>()->color = {1, 0, 0, 1};
    Object* b = box("B", {100, 100}, {10, 10});
    b->get<Image>()->color = {0, 1, 0, 1};
    Object* hidden = box("Hidden", {100, 100}, {10, 10});
    hidden->setActive(false);
    Object* off = box("Off", {100, 100}, {10, 10});
    off->get<Image>()->setEnabled(false);
    Object* over = engine.createObject("Over");
    over->add<Canvas>()->sortingOrder = 3;
    box("Top", {100, 100}, {10, 10}, over)->get<Image>()->color = {0, 0, 1, 1};
    Object* under = engine.createObject("Under");
    under->add<Canvas>()->sortingOrder = -2;
    box("Bottom", {100, 100}, {10, 10}, under)->get<Image>()->color = {1, 1, 0, 1};

    buildDrawList(dl);
    EXPECT_EQ(dl.clearColor, Color::black());
    // Six boxes exist, but the inactive object and the disabled image add nothing, which leaves
    // four quads of four vertices.
    ASSERT_EQ(dl.vertices.size(), 16u);
    // Yellow has sorting order -2, red and green follow in sibling order on the fixture's canvas,
    // and blue comes last with order 3.
    const Color order[] = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int q = 0; q < 4; ++q) EXPECT_EQ(dl.vertices[q * 4].color, order[q]) << "quad " << q;
}

TEST_F(UiImage, RendererMultipliesGroupOpacityAndClipsMaskedChildren) {
    Object* panel = box("Panel", {540, 960}, {400, 400});
    panel->add<CanvasGroup>()->alpha = 0.5f;
    auto* mask = panel->add<Mask>();
    Object* inner = box("Inner", {540, 960}, {800, 100}, panel);
    inner->add<CanvasGroup>()->alpha = 0.5f;
    inner->get<Image>()->color = {1, 1, 1, 0.8f};
    buildDrawList(dl);
    // The two pictures need separate commands because only the second is clipped.
    ASSERT_EQ(dl.cmds.size(), 2u);
    EXPECT_FALSE(dl.cmds[0].clipped) << "the mask's own picture is not clipped";
    EXPECT_TRUE(dl.cmds[1].clipped);
    // The panel is 400 wide and centred on 540, so the clip starts at 340, although the inner box
    // itself is 800 wide.
    EXPECT_NEAR(dl.cmds[1].clip.x, 340, 1e-3);
    EXPECT_NEAR(dl.cmds[1].clip.w, 400, 1e-3);
    EXPECT_FLOAT_EQ(dl.vertices[0].color.a, 0.5f);
    // Group opacities multiply down the tree, then with the picture's own alpha: 0.5 x 0.5 x 0.8 =
    // 0.2. Vertex 4 is the first one of the second quad.
    EXPECT_FLOAT_EQ(dl.vertices[4].color.a, 0.2f);
    mask->showMaskGraphic = false;
    buildDrawList(dl);
    // Hiding the mask's picture must not switch off the mask, so the command that remains is the
    // inner box, still clipped.
    ASSERT_EQ(dl.cmds.size(), 1u);
    EXPECT_TRUE(dl.cmds[0].clipped);
}

TEST_F(UiImage, RendererDrawsOtherDrawablesUnderACanvas) {
    // Has no Image, so it can only be reached through the Drawable interface. It records the
    // opacity it is handed instead of adding vertices.
    struct Dot : Component, Drawable {
        int draws = 0;
        float alphaSeen = 0;
        void draw(DrawList&, const Mat4&, float alpha) override { ++draws; alphaSeen = alpha; }
    };
    Object* holder = engine.createObject("Sparkles", canvas);
    holder->add<CanvasGroup>()->alpha = 0.25f;
    auto* dot = holder->add<Dot>();
    buildDrawList(dl);
    EXPECT_EQ(dot->draws, 1);
    EXPECT_FLOAT_EQ(dot->alphaSeen, 0.25f);
}

// ---- Text -----------------------------------------------------------------------------------

TEST_F(UiImage, TextRendersWithTheGameFontAndWraps) {
    Object* o = engine.createObject("Label", canvas);
    o->ensureRect().sizeDelta = {600, 200};
    auto* text = o->add<Text>();
    text->text = "Tidy the jewellery box";
    text->fontSize = 48;
    ASSERT_NE(text->texture(), nullptr) << (Log::lines().empty() ? "" : Log::lines().back());
    const auto& px = text->texture()->pixels();
    // Looks for at least one well-covered pixel, since a texture of the right size could still be
    // blank.
    EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](Color32 c) { return c.a > 128; }));
    const int oneLine = text->texture()->height();
    EXPECT_GT(oneLine, 30);
    EXPECT_LE(text->texture()->width(), 600);

    o->ensureRect().sizeDelta = {250, 400};
    // The new size shows up at the next texture() call, with no engine step in between. At 250
    // units wide the sentence needs more than two lines' height.
    EXPECT_GT(text->texture()->height(), oneLine * 2) << "wrapped within the narrower width";
    text->text = "One\nTwo";
    o->ensureRect().sizeDelta = {600, 400};
    // More than one and a half lines high, although both words would fit side by side in 600
    // units.
    EXPECT_GT(text->texture()->height(), oneLine + oneLine / 2) << "line break";

    text->alignment = TextAnchor::UpperLeft;
    buildDrawList(dl);
    ASSERT_EQ(dl.cmds.size(), 1u);
    EXPECT_EQ(dl.cmds[0].texture, text->texture());
    float minX = 1e9f, maxY = -1e9f;
    for (auto& v : dl.vertices) {
        minX = std::min(minX, v.pos.x);
        maxY = std::max(maxY, v.pos.y);
    }
    // The label is 600 by 400 around the canvas centre, so upper left alignment puts the texture's
    // corner at (240, 1160).
    EXPECT_NEAR(minX, 540 - 300, 1);
    EXPECT_NEAR(maxY, 960 + 200, 1);
}

TEST_F(UiImage, TextBestFitShrinksToTheRectangle) {
    auto t = parse(R"({"name":"L","rect":{"size":[300,60]},"components":[{"type":"Text","text":"Well done, all tidy!",
        "fontSize":80,"bestFit":true,"alignment":"MiddleLeft","color":[0.2,0.2,0.2,1],"font":"Comfortaa-Bold"}]})");
    Object* o = Loader::instantiate(t, canvas);
    ASSERT_NE(o, nullptr);
    auto* text = o->get<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft);
    ASSERT_NE(text->texture(), nullptr);
    // Size 80 is too large for a box 60 high, so a smaller size must have been chosen, and the
    // result has to fit in both directions.
    EXPECT_LT(text->renderedFontSize(), 80);
    EXPECT_LE(text->texture()->height(), 60);
    EXPECT_LE(text->texture()->width(), 300);
}

TEST_F(UiImage, TextWithAMissingFontLogsOnceAndDrawsNothing) {
    Object* o = engine.createObject("Label", canvas);
    auto* text = o->add<Text>();
    text->text = "hello";
    static int run = 0;  // missing fonts are reported once per process
    // A new name for each run. When gtest repeats the test in one process, a reused name would not
    // be reported again, and SetUp has already cleared the first message.
    text->font = "NoSuchFont" + std::to_string(++run);
    EXPECT_EQ(text->texture(), nullptr);
    buildDrawList(dl);
    EXPECT_TRUE(dl.cmds.empty());
    EXPECT_TRUE(Log::contains(text->font));
}
