/*
 * Checks the world side of rendering: how cameras map between world and canvas, which drawables
 * end up in a DrawList and in what order, and what rays hit. The tests place objects through the
 * fixture's helpers, then call drawWorld or Physics::raycast and compare numbers. The canvas is
 * 1080 x 1920, and a camera's orthographicSize is half the height it shows, so size 5 makes one
 * world unit 960 / 5 = 192 canvas units. A drawn quad adds four vertices in the order bottom left,
 * top left, top right, bottom right, and many checks index them by that order. The last test sets
 * up the same components from JSON instead.
 */
#include <gtest/gtest.h>

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/world/camera.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/raycast.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/world_render.h"

using namespace zentle;

namespace {

// Marks an object as the root of a canvas, so that a test can show that world drawing skips the
// quads below it.
class TestCanvas : public Component, public CanvasRoot {};

void expectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class WorldView : public ::testing::Test {
protected:
    // size is half the visible height in world units, and depth orders the cameras, lowest first.
    // The aspect keeps its default, which the tests take to be 0.5625.
    Camera* camera(const char* name, Vec3 pos, float size = 5, float depth = 0) {
        Object* o = engine.createObject(name);
        o->setPosition(pos);
        auto* c = o->add<Camera>();
        c->orthographicSize = size;
        c->depth = depth;
        return c;
    }
    // Tests give each quad its own red value, which drawnLabels later reads back to tell the quads
    // apart.
    QuadRenderer* quad(const char* name, Vec3 pos, Color color, int order = 0, Object* parent = nullptr) {
        Object* o = engine.createObject(name, parent);
        o->setPosition(pos);
        auto* q = o->add<QuadRenderer>();
        q->color = color;
        q->sortOrder = order;
        return q;
    }
    /// The colour of each quad in the list, in drawing order (red channel as its label).
    static std::vector<float> drawnLabels(const DrawList& dl) {
        std::vector<float> out;
        // Four vertices per quad share one colour, so the first of each four is enough.
        for (size_t i = 0; i < dl.vertices.size(); i += 4) out.push_back(dl.vertices[i].color.r);
        return out;
    }
    Engine engine;
};

// With size 5 and aspect 0.5625 the view reaches 5 units up and 5 * 0.5625 = 2.8125 units across
// from the camera, which are the corners checked here. The z of a screen point is the distance in
// front of the camera: 0 - (-10) = 10.
TEST_F(WorldView, ScreenAndWorldPointsConvertBothWays) {
    Camera* cam = camera("Cam", {2, 3, -10});
    expectNear(cam->worldToScreenPoint({2, 3, 0}), {540, 960, 10}, 1e-3f, "centre");
    expectNear(cam->worldToScreenPoint({2 + 5 * 0.5625f, 8, 0}), {1080, 1920, 10}, 1e-3f, "top right");
    expectNear(cam->worldToScreenPoint({2 - 5 * 0.5625f, -2, 0}), {0, 0, 10}, 1e-3f, "bottom left");

    struct Case { Vec3 camPos; float size; float aspect; float angle; };
    const Case cases[] = {{{0, 0, -10}, 5, 0.5625f, 0}, {{-4, 7, -1}, 2.5f, 0.625f, 0}, {{1, 1, -5}, 8, 0.5625f, 30}};
    for (const Case& c : cases) {
        cam->object().setPosition(c.camPos);
        cam->object().setEulerAngles({0, 0, c.angle});
        cam->orthographicSize = c.size;
        cam->aspect = c.aspect;
        // The points differ in z as well: the way back needs the distance that worldToScreenPoint
        // stored in z, or the original depth would be lost.
        for (Vec3 w : {Vec3(0, 0, 0), Vec3(3.5f, -2, 4), Vec3(-7, 12, 1)}) {
            const Vec3 s = cam->worldToScreenPoint(w);
            expectNear(cam->screenToWorldPoint(s), w, 1e-3f, "round trip");
        }
    }
    // A 5:8 view over the same canvas shows more world across.
    cam->object().setPosition({0, 0, -10});
    cam->object().setEulerAngles({0, 0, 0});
    cam->orthographicSize = 5;
    cam->aspect = 0.625f;
    // The right edge is half the height times the aspect: 5 * 0.625 = 3.125.
    EXPECT_NEAR(cam->screenToWorldPoint({1080, 960, 10}).x, 3.125f, 1e-4);
}

// Without a tagged camera there is no main one, however many exist. A disabled camera drops out of
// both main() and all(), and all() lists by rising depth, not by creation: Back at -1 comes before
// Zoom at 5.
TEST_F(WorldView, MainCameraIsTheTaggedOneAndAllAreByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* zoom = camera("Zoom", {0, 0, -10}, 2, 5);
    Camera* back = camera("Back", {0, 0, -10}, 5, -1);
    EXPECT_EQ(Camera::main(), nullptr);
    back->object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), back);
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{back, zoom}));
    back->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{zoom}));
}

TEST_F(WorldView, DrawablesAreSortedByOrderThenFarthestFirst) {
    Camera* cam = camera("Cam", {0, 0, -10});
    cam->backgroundColor = {0.5f, 0.25f, 0, 1};
    quad("A", {0, 0, 0}, {0.1f, 0, 0}, 2);
    quad("B", {0, 0, 5}, {0.2f, 0, 0}, 2);   // same order, farther: first
    quad("C", {0, 0, -3}, {0.3f, 0, 0}, -1); // lowest order: before everything
    quad("D", {0, 0, 0}, {0.4f, 0, 0}, 2);   // tie with A: tree order
    // This one and the next three must not be drawn, for four different reasons: inactive object,
    // disabled renderer, below a canvas, and a layer the camera masks out. Each has its own red
    // value, so one drawn by mistake shows up in the list.
    quad("Hidden", {0, 0, 0}, {0.9f, 0, 0})->object().setActive(false);
    quad("Off", {0, 0, 0}, {0.8f, 0, 0})->setEnabled(false);
    Object* canvas = engine.createObject("Canvas");
    canvas->add<TestCanvas>();
    quad("OnCanvas", {0, 0, 0}, {0.7f, 0, 0}, 0, canvas);
    quad("OtherLayer", {0, 0, 0}, {0.6f, 0, 0})->object().layer = 4;
    // All bits but bit 4, so every layer except 4 is seen.
    cam->cullingMask = ~(1 << 4);

    DrawList dl;
    drawWorld(dl);
    // C has the lowest order; among the rest, all of order 2, B is farthest at z 5, and A comes
    // before D as it was created first.
    EXPECT_EQ(drawnLabels(dl), (std::vector<float>{0.3f, 0.2f, 0.1f, 0.4f}));
    EXPECT_EQ(dl.clearColor, cam->backgroundColor);

    // A second, zoomed camera draws after (higher depth) what its own mask allows.
    Camera* zoom = camera("Zoom", {0, 0, -10}, 1, 1);
    // Sees just layer 4, so OtherLayer appears once, from this camera, after everything the first
    // camera drew.
    zoom->cullingMask = 1 << 4;
    dl.clear();
    drawWorld(dl);
    EXPECT_EQ(drawnLabels(dl), (std::vector<float>{0.3f, 0.2f, 0.1f, 0.4f, 0.6f}));
    const size_t n = dl.vertices.size();
    // Bottom right minus bottom left of the last quad. At size 1 the 1080 canvas units span 2 *
    // 0.5625 world units, so one unit is 540 / 0.5625 = 960.
    EXPECT_NEAR(dl.vertices[n - 1].pos.x - dl.vertices[n - 4].pos.x, 540 / 0.5625f, 0.01f)
        << "a size-1 camera draws a unit quad half the canvas height wide";
}

TEST_F(WorldView, QuadAndSpriteCornersFollowTheFullTransform) {
    camera("Cam", {0, 0, -10});
    QuadRenderer* q = quad("Q", {1, 2, 0}, Color::white());
    q->size = {2, 1};
    q->object().setEulerAngles({0, 0, 90});
    DrawList dl;
    drawWorld(dl);
    ASSERT_EQ(dl.vertices.size(), 4u);
    const float px = 960 / 5.0f;  // canvas units per world unit (height and, by aspect, width)
    // Bottom-left local corner (-1, -0.5) turned by 90 degrees lands at (0.5, -1) from the centre.
    EXPECT_NEAR(dl.vertices[0].pos.x, 540 + (1 + 0.5f) * px, 0.01f);
    // The turned corner is one unit below the quad's centre at y 2, so y = 960 + 1 * 192 = 1152.
    EXPECT_NEAR(dl.vertices[0].pos.y, 960 + (2 - 1) * px, 0.01f);
    EXPECT_EQ(dl.vertices[0].uv, Vec2(0, 0));
    EXPECT_EQ(dl.vertices[2].uv, Vec2(1, 1));
    EXPECT_EQ(dl.cmds[0].texture, nullptr) << "no texture: flat colour";

    // Removed so that the four vertices counted next can only be the sprite's.
    engine.destroyImmediate(&q->object());
    auto tex = Texture::create(400, 200, {90, 90, 90, 255});  // wholly clear pictures are not drawn
    Object* o = engine.createObject("S");
    auto* sr = o->add<SpriteRenderer>();
    // Cuts x 100 to 300 out of a 400 x 200 picture, so u runs from 0.25 to 0.75 and v from 0 to
    // 0.5. At 100 pixels per unit the sprite is 2 x 1 units, and the pivot at its bottom centre
    // puts the left edge at -1.
    sr->sprite = Sprite::create(tex, {100, 0, 200, 100}, {0.5f, 0}, 100);
    sr->color = {1, 1, 1, 0.5f};
    sr->flipX = true;
    dl.clear();
    drawWorld(dl);
    ASSERT_EQ(dl.vertices.size(), 4u);
    EXPECT_NEAR(dl.vertices[0].pos.x, 540 - 1 * px, 0.01f);  // 2 units wide, pivot bottom centre
    EXPECT_NEAR(dl.vertices[0].pos.y, 960, 0.01f);
    EXPECT_NEAR(dl.vertices[1].pos.y, 960 + 1 * px, 0.01f);
    // Flipping swaps the u values and leaves the corners in place, so the left edge now carries
    // 0.75.
    EXPECT_EQ(dl.vertices[0].uv, Vec2(0.75f, 0)) << "flipped: the right edge of the cut drawn on the left";
    EXPECT_EQ(dl.vertices[2].uv, Vec2(0.25f, 0.5f));
    EXPECT_FLOAT_EQ(dl.vertices[0].color.a, 0.5f);
    EXPECT_EQ(dl.cmds[0].texture, tex);
}

TEST_F(WorldView, AQuadsSharedMaterialGivesItsTextureAndTintSeenByEveryHolderNextFrame) {
    camera("Cam", {0, 0, -10});
    auto picture = Texture::create(4, 4, {90, 90, 90, 255}), mask = Texture::create(4, 4);
    auto mat = Material::create(picture, Color{1, 0.5f, 1, 1});
    mat->setTexture("_MaskTex", mask);
    QuadRenderer* a = quad("A", {-1, 0, 0}, Color{0.5f, 1, 1, 1});
    QuadRenderer* b = quad("B", {1, 0, 0}, Color::white());
    // Both quads hold the same material object, which is what lets one later colour change reach
    // both.
    a->material = b->material = mat;
    DrawList dl;
    drawWorld(dl);
    ASSERT_EQ(dl.vertices.size(), 8u);
    EXPECT_EQ(dl.cmds[0].texture, picture) << "the material's main texture, not the mask";
    EXPECT_EQ(dl.vertices[0].color, (Color{0.5f, 0.5f, 1, 1})) << "own colour times the material's";
    mat->color = {0, 1, 0, 1};
    dl.clear();
    drawWorld(dl);
    // Vertex 4 is the first corner of b. Its own colour is white, so it shows the material's new
    // tint unchanged.
    EXPECT_EQ(dl.vertices[4].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(mat->getTexture("_MaskTex"), mask);
    EXPECT_EQ(mat->getTexture("_Other"), nullptr);
    // Setting null removes the entry; afterwards the name reads like one that was never set.
    mat->setTexture("_MaskTex", nullptr);
    EXPECT_EQ(mat->getTexture("_MaskTex"), nullptr);
}

// The expected coordinate is the local point over the size, plus a half: 1 / 4 + 0.5 and 0.5 / 2 +
// 0.5, both 0.75. The same point is carried into the world and onto the screen for each placement,
// so the ray must undo rotation and scale to find it again.
TEST_F(WorldView, RayCastsReturnTheTextureCoordinateOnTurnedAndScaledQuads) {
    Camera* cam = camera("Cam", {0, 0, -10});
    Object* pic = engine.createObject("Picture");
    pic->add<QuadRenderer>()->size = {4, 2};
    pic->add<MeshCollider>();
    // Local point (1, 0.5) of a 4 x 2 quad is at uv (0.75, 0.75) however the quad is placed.
    struct Case { Vec3 pos, euler, scale; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 1, 5}, {0, 0, 90}, {2, 1, 1}},
        {{-2, 0.5f, 3}, {0, 0, -30}, {0.5f, 3, 1}},
        {{0, 0, 2}, {0, 50, 0}, {1, 1, 1}},
        {{1, -1, 4}, {20, -40, 10}, {1.5f, 1.5f, 1}},
    };
    for (const Case& c : cases) {
        pic->setPosition(c.pos);
        pic->setEulerAngles(c.euler);
        pic->setLocalScale(c.scale);
        const Vec3 target = pic->localToWorld().transformPoint({1, 0.5f, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(*cam, cam->worldToScreenPoint(target).xy(), hit)) << c.euler.y;
        EXPECT_EQ(hit.object, pic);
        EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4) << c.euler.y;
        EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4) << c.euler.y;
        expectNear(hit.point, target, 1e-3f, "point");
        // The camera looks straight along z from -10, so the distance is simply the difference in
        // z.
        EXPECT_NEAR(hit.distance, target.z + 10, 1e-3);
    }
    RaycastHit hit;
    pic->setEulerAngles({0, 0, 0});
    pic->setLocalScale({1, 1, 1});
    pic->setPosition({0, 0, 0});
    // The quad is 4 wide and reaches x = 2, so 2.1 just misses.
    EXPECT_FALSE(Physics::raycast(*cam, cam->worldToScreenPoint({2.1f, 0, 0}).xy(), hit)) << "just off the edge";
}

// Both quads lie on the same line of sight, so what is hit depends on distance and masks alone. A
// mask passed to raycast and the camera's own cullingMask each take the near one, on layer 8, out
// of reach.
TEST_F(WorldView, NearestHitWinsAndMasksFilter) {
    Camera* cam = camera("Cam", {0, 0, -10});
    auto make = [&](const char* name, float z, int layer) {
        Object* o = engine.createObject(name);
        o->setPosition({0, 0, z});
        o->layer = layer;
        o->add<QuadRenderer>()->size = {2, 2};
        o->add<MeshCollider>();
        return o;
    };
    Object* far = make("Far", 5, 0);
    Object* near = make("Near", 1, 8);
    RaycastHit hit;
    const Vec2 centre{540, 960};
    ASSERT_TRUE(Physics::raycast(*cam, centre, hit));
    EXPECT_EQ(hit.object, near);
    ASSERT_TRUE(Physics::raycast(*cam, centre, hit, ~(1 << 8)));
    EXPECT_EQ(hit.object, far);
    cam->cullingMask = 1 << 0;
    ASSERT_TRUE(Physics::raycast(*cam, centre, hit));
    EXPECT_EQ(hit.object, far) << "the camera hits only what it sees";
    far->get<MeshCollider>()->setEnabled(false);
    // Now nothing is left to hit: far's collider is off and the camera's mask still hides near.
    EXPECT_FALSE(Physics::raycast(*cam, centre, hit));
    // A world ray from behind the near one's plane hits nothing in front of its origin.
    cam->cullingMask = -1;
    EXPECT_FALSE(Physics::raycast(Vec3{0, 0, 2}, Vec3{0, 0, 1}, hit));
    // The direction is three units long, yet the distance to near at z = 1 must be 1: it is
    // measured in world units, not in multiples of the direction given.
    EXPECT_TRUE(Physics::raycast(Vec3{0, 0, 0}, Vec3{0, 0, 3}, hit));
    EXPECT_NEAR(hit.distance, 1, 1e-5);
}

// The hit point (1, 2) weighs the corners 1/4, 1/4 and 1/2, so its coordinate is (1,1)/4 + (0,1)/4
// + (1,0)/2 = (0.75, 0.5).
TEST_F(WorldView, CustomMeshesInterpolateTheirOwnCoordinates) {
    Camera* cam = camera("Cam", {0, 0, -10});
    Object* o = engine.createObject("Face");
    auto* m = o->add<MeshCollider>();
    // One triangle whose coordinates run the other way round from its positions.
    m->setMesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{1, 1}, {0, 1}, {1, 0}}, {0, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(*cam, cam->worldToScreenPoint({1, 2, 0}).xy(), hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4);
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4);
    // Inside the square around the triangle but beyond its slanted side, where x + y is more than
    // 4.
    EXPECT_FALSE(Physics::raycast(*cam, cam->worldToScreenPoint({3, 3, 0}).xy(), hit));
    m->setMesh({{0, 0, 0}}, {}, {0, 0, 0});  // refused, the old mesh stays
    EXPECT_TRUE(Physics::raycast(*cam, cam->worldToScreenPoint({1, 2, 0}).xy(), hit));
}

}  // namespace

namespace {

// Guards the names used in scene files: each value differs from what the other tests rely on as a
// default, so a key that was not read shows up as a wrong field.
TEST_F(WorldView, ScenesNameCameraAndRendererFields) {
    std::string err;
    Template t;
    t.file = "view.json";
    t.root = Value::parseJson(R"({"name":"Main Camera","tag":"MainCamera","components":[
        {"type":"Camera","orthographicSize":7.5,"depth":-1,"cullingMask":5,"backgroundColor":"#ff8800",
         "clearFlags":"SolidColor","aspect":0.625}],
      "children":[
        {"name":"Pic","layer":2,"components":[{"type":"QuadRenderer","size":[3,4],"texture":null,
          "color":[1,0,0,1],"sortingOrder":4},{"type":"MeshCollider"}]},
        {"name":"Spr","components":[{"type":"SpriteRenderer","sprite":"No/Such/Picture","color":[1,1,1,0.5],
          "sortingOrder":-2,"flipX":true,"flipY":false}]}]})", &err);
    // Checked first, so that a typing error in the JSON is reported as such and not as a missing
    // camera.
    ASSERT_EQ(err, "");
    LoadResult r = Loader::instantiateChecked(t, nullptr);
    ASSERT_TRUE(r.ok()) << r.errors[0];
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_EQ(cam->cullingMask, 5);
    EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
    EXPECT_FLOAT_EQ(cam->aspect, 0.625f);
    // The green part of #ff8800 is 0x88, which is 136 / 255 or about 0.533.
    EXPECT_FLOAT_EQ(cam->backgroundColor.g, 0x88 / 255.0f);
    auto* q = engine.find("Pic")->get<QuadRenderer>();
    EXPECT_EQ(q->size, Vec2(3, 4));
    EXPECT_EQ(q->sortingOrder(), 4);
    auto* s = engine.find("Spr")->get<SpriteRenderer>();
    EXPECT_EQ(s->sortingOrder(), -2);
    EXPECT_TRUE(s->flipX);
    // A picture that cannot be found does not fail the load: the sprite stays null, the other
    // fields are still set, and the log names the path.
    EXPECT_EQ(s->sprite, nullptr);
    EXPECT_TRUE(Log::contains("No/Such/Picture")) << "a missing picture is named in the log";
}

}  // namespace
