// The make-up challenge played with a finger: category panels, each kind of item applied, coin
// locks, lenses landing on the eyes, brushes painting where the finger went, the tick, saving and
// sharing with the toast, the way home.
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "challenges/makeup/makeup_fixture.h"
#include "services/sharing.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/services/device.h"
#include "platform/services/gallery.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/colliders.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/sprite_renderer.h"

using namespace zentle;
using zentle::testing::MakeUpFixture;

namespace {

// Side of a painted layer in pixels. The helpers below treat a layer as 4.8 local units wide,
// centred on its origin, so one pixel is 0.01 unit.
constexpr int kLayer = 480;

// Counts each pixel whose alpha is not zero, so a half-transparent pixel counts as much as a solid
// one.
int countOpaque(const Texture& t) {
    int n = 0;
    for (const Color32& c : t.pixels()) n += c.a != 0;
    return n;
}

/// The world point of a layer pixel of one of the painted layers.
Vec3 layerPixelToWorld(Object* layer, int x, int y) {
    // The added half aims at the middle of the pixel, not its corner, so that worldToLayerPixel
    // cuts back to the same pixel. For example x = 150 gives 150.5 * 0.01 - 2.4 = -0.895 in the
    // layer's own space.
    const float s = 4.8f / kLayer;
    return layer->localToWorld().transformPoint({((float)x + 0.5f) * s - 2.4f, ((float)y + 0.5f) * s - 2.4f, 0});
}

/// A reference picture that is opaque everywhere, so every copied pixel shows.
std::shared_ptr<Texture> solidReference() { return Texture::create(kLayer, kLayer, Color32{200, 40, 90, 255}); }

// Stands in for the gallery and writes nothing to disk. The records are static because
// Gallery::set takes ownership of the object, which leaves the test no pointer to ask. They
// therefore outlive one test, and a test that counts saves must set the counter to zero first.
class RecordingGallery : public Gallery {
public:
    std::string saveImage(const Texture& picture, const std::string& name) override {
        ++saves;
        width = picture.width();
        last = name;
        return "/gallery/" + name + ".png";
    }
    static inline int saves = 0;
    static inline int width = 0;
    static inline std::string last;
};

// Points the data folder at a directory the test chooses, so that screenshots and the gallery
// folder land there and can be inspected.
class FolderDevice : public Device {
public:
    explicit FolderDevice(std::string dir) : m_dir(std::move(dir)) {}
    std::string dataDir() const override { return m_dir; }

private:
    std::string m_dir;
};

/// A fresh data folder of its own for one test, removed at the end.
struct TempFolder {
    // The tag keeps tests of one process apart and the process id keeps parallel runs apart. The
    // folder is emptied first, because a run that was killed never reached the destructor and a
    // process id can come round again.
    explicit TempFolder(const std::string& tag)
        : path((std::filesystem::temp_directory_path() / ("zentle_makeup_" + tag + "_" + std::to_string(::getpid()))).string()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // Runs at the end of the scope, also when a failed ASSERT returns from the test early.
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

/// The layer pixel under a world point of one of the painted layers.
std::pair<int, int> worldToLayerPixel(Object* layer, Vec3 world) {
    // The inverse of layerPixelToWorld. A local x of -0.895 gives 1.505 / 0.01 = 150.5, which the
    // cast cuts to pixel 150. The cast cuts towards zero, so a point just outside the left or
    // lower edge would also read as pixel 0.
    const Vec3 local = layer->worldToLocal().transformPoint(world);
    const float s = 4.8f / kLayer;
    return {(int)((local.x + 2.4f) / s), (int)((local.y + 2.4f) / s)};
}

}  // namespace

// The scales are compared exactly, so each step waits a full second for the movements to end. Each
// pass must finish with the bar at full size again, since the next one starts by tapping a button
// on it.
TEST_F(MakeUpFixture, EachCategoryOpensItsOwnPanelAndTheCloseButtonBringsTheBarBack) {
    MakeUp* mu = enter();
    ASSERT_NE(mu, nullptr);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        tap(category(k));
        run(1.0);
        // The panels' child order is the same as the category index, so exactly the child with
        // number k may be active.
        for (int j = 0; j < 5; ++j) EXPECT_EQ(at(kPanels)->child(j)->activeSelf(), j == k);
        EXPECT_FLOAT_EQ(at(kFrame)->localScale().y, 1);
        EXPECT_FLOAT_EQ(at("Canvas/UI/Close Panel")->localScale().x, 1);
        for (Object* b : mu->categoryButtons()) EXPECT_FLOAT_EQ(b->localScale().x, 0);

        tap("Canvas/UI/Close Panel");
        run(1.0);
        EXPECT_FLOAT_EQ(at(kFrame)->localScale().y, 0);
        for (Object* b : mu->categoryButtons()) EXPECT_FLOAT_EQ(b->localScale().x, 1);
    }
}

// The first child of an item is its lock mark. It shows on the odd items, and whether it is active
// is how these tests tell locked from open.
TEST_F(MakeUpFixture, EverySecondItemIsFreeAndALockedOneCostsFiveCoinsOnce) {
    enter();
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(at(item(k, i))->child(0)->activeSelf(), i % 2 == 1) << k << " " << i;

    Object* rest = at("Model/Head/Lips/Rest");
    auto before = rest->get<SpriteRenderer>()->sprite;
    // Coins with an argument sets the purse, without one it reads it. Four is one short of the
    // price of five, the closest case that must be refused.
    GlobalValues::Coins(4);
    choose(1, 3);
    run(1.5);
    EXPECT_EQ(rest->get<SpriteRenderer>()->sprite, before) << "4 coins do not buy a locked lipstick";
    EXPECT_TRUE(at(item(1, 3))->child(0)->activeSelf());
    EXPECT_EQ(GlobalValues::Coins(), 4);

    GlobalValues::Coins(5);
    // The panel has stayed open since choose, so the item is tapped directly without going through
    // the category again.
    tap(item(1, 3));
    run(1.5);
    // The rest picture is numbered 24 above the item, so item 3 shows picture 27.
    EXPECT_EQ(rest->get<SpriteRenderer>()->sprite, Sprite::load("Challages_Res/Lips/27"));
    EXPECT_FALSE(at(item(1, 3))->child(0)->activeSelf());
    EXPECT_EQ(GlobalValues::Coins(), 0);
    EXPECT_EQ(at("Canvas/UI/Coins/Amount")->get<Text>()->text, "0");

    // Bought once: it stays free for the rest of the scene.
    tap(item(1, 2));
    // Another lipstick goes on in between, so that seeing picture 27 again below proves the second
    // choice of item 3 took effect and is not left over from the first.
    run(1.5);
    tap(item(1, 3));
    run(1.5);
    EXPECT_EQ(rest->get<SpriteRenderer>()->sprite, Sprite::load("Challages_Res/Lips/27"));
    // The purse was already empty before this second choice, so an item that still had a price
    // could not have been put on.
    EXPECT_EQ(GlobalValues::Coins(), 0);
}

TEST_F(MakeUpFixture, ALipstickFadesInWithItsThreeLipsAndPopsTheTick) {
    enter();
    Object* lips = at("Model/Head/Lips");
    choose(1, 2);
    // The overlay lies on the second lips. It is partly visible one second after the tap, and by
    // the end it is back at alpha 0 while the lips beneath carry the new picture.
    auto* overlay = lips->child(1)->child(0)->get<SpriteRenderer>();
    EXPECT_GT(overlay->color.a, 0) << "the overlay is fading in";
    EXPECT_LT(overlay->color.a, 1);
    run(1.5);
    // One item sets three pictures, each with its own offset: item i uses i, 24 + i and 12 + i for
    // children 0, 1 and 2. For item 2 that is 2, 26 and 14.
    EXPECT_EQ(lips->child(0)->get<SpriteRenderer>()->sprite, Sprite::load("Challages_Res/Lips/2"));
    EXPECT_EQ(lips->child(1)->get<SpriteRenderer>()->sprite, Sprite::load("Challages_Res/Lips/26"));
    EXPECT_EQ(lips->child(2)->get<SpriteRenderer>()->sprite, Sprite::load("Challages_Res/Lips/14"));
    EXPECT_FLOAT_EQ(overlay->color.a, 0);
    EXPECT_TRUE(lips->child(1)->activeSelf());
    EXPECT_NEAR(at("Canvas/UI/Tick")->localScale().x, 0.8f, 0.01f);
    // Every item of the panel must be choosable again once the fade is over, or the player would
    // be stuck with the first lipstick.
    for (Object* b : at(kPanels)->child(1)->children()) EXPECT_TRUE(b->get<Button>()->interactable);
}

TEST_F(MakeUpFixture, ALensDroppedOnAnEyeLandsAndThatEyeTakesNoOther) {
    enter();
    choose(0, 2);
    Object* lens = at("Lens Case/Lens Left");
    Object* eye = at("Model/Head/Eye Left/Iris");
    auto picture = Sprite::load("MakeUp/Lenses/2");
    ASSERT_EQ(lens->get<SpriteRenderer>()->sprite, picture);

    pickUp(lens);
    moveTo(screenOf(eye->position()), 10);
    run(0.1);
    // The lens lands while the finger is still down; touching the eye is enough and no release is
    // needed. The eye takes over the picture, the lens hides its own, and the eye's collider goes
    // off.
    EXPECT_EQ(eye->get<SpriteRenderer>()->sprite, picture);
    EXPECT_FALSE(eye->get<Collider2D>()->enabled());
    EXPECT_FALSE(lens->get<SpriteRenderer>()->enabled());
    release();
    run(1.0);

    // The other lens on the same eye: nothing happens, it flies home and can be dragged again.
    Object* other = at("Lens Case/Lens Right");
    // Taken before the lens is picked up, since this is the place it has to fly back to.
    const Vec3 home = other->position();
    pickUp(other);
    moveTo(screenOf(eye->position()), 10);
    run(0.1);
    EXPECT_TRUE(other->get<SpriteRenderer>()->enabled());
    release();
    run(0.3);
    // Dragging is switched off while the lens flies home, so a finger cannot catch it halfway. It
    // must be on again once the lens has arrived, which the check 0.4 seconds later confirms.
    EXPECT_FALSE(other->get<BrushMovement>()->enabled());
    run(0.4);
    EXPECT_NEAR(other->position().x, home.x, 1e-3);
    EXPECT_NEAR(other->position().y, home.y, 1e-3);
    EXPECT_TRUE(other->get<BrushMovement>()->enabled());
}

TEST_F(MakeUpFixture, ClosingThePanelWhileTheLensesComeInLeavesTheLensesChoosable) {
    enter();
    tap(category(0));
    run(1.0);
    tap(item(0, 0));
    // A tenth of a second is long enough for the choice to start and too short for the lenses to
    // arrive, so the close falls in the middle of their entrance.
    run(0.1);
    tap("Canvas/UI/Close Panel");
    run(1.5);
    tap(category(0));
    run(1.0);
    // An entrance that is broken off must still give the item buttons back; otherwise the lens
    // category would stay dead for the rest of the scene.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(at(item(0, i))->get<Button>()->interactable) << i;
    tap(item(0, 2));
    run(1.0);
    EXPECT_EQ(MakeUp::instance->eyeBall.get(), at(item(0, 2)));
    EXPECT_TRUE(at("Lens Case/Lens Left")->get<Collider2D>()->enabled());
}

TEST_F(MakeUpFixture, TheEyeShadeBrushPaintsOnlyWhereTheTipWent) {
    enter();
    choose(2, 0);
    auto* painter = EyeShadePaint::Instance.get();
    ASSERT_NE(painter, nullptr);
    painter->referenceTexMR->material->setMainTexture(solidReference());
    Object* layer = at("Model/Head/Paint/Shade");
    Object* brush = at("Brush Tray/Shade Brush");
    ASSERT_TRUE(brush->activeInHierarchy());

    pickUp(brush);
    EXPECT_TRUE(at("Model/Head/Eyes Closed")->activeSelf()) << "eye shade goes on closed eyes";
    // The finger holds the brush by its origin but the paint comes from its tip, the first child.
    // Taking this offset off a target point makes the tip, not the origin, arrive there.
    const Vec3 offset = brush->child(0)->position() - brush->position();
    // Round the other eye, below the eyes, then up to the left eye.
    moveTo(screenOf(layerPixelToWorld(layer, 470, 60) - offset));
    // The detour at height 60 runs below the area that takes paint. A straight line from the
    // screen corner to the left eye would cross the right half, paint it and set its flag.
    moveTo(screenOf(layerPixelToWorld(layer, 150, 60) - offset));
    moveTo(screenOf(layerPixelToWorld(layer, 150, 260) - offset));
    run(0.2);
    release();
    run(0.6);

    auto tex = painter->tex;
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(painter->left);
    EXPECT_FALSE(painter->right);
    EXPECT_EQ(tex->getPixel(150, 260).a, 255);
    EXPECT_EQ(tex->getPixel(330, 260).a, 0) << "the other eye is untouched";
    EXPECT_EQ(tex->getPixel(150, 100).a, 0) << "the cheek is untouched";
    // Every painted pixel lies along the stroke: on the left half, about the height of the eyes.
    int stray = 0;
    // The tip paints squares of 39 pixels, 19 to each side of its centre. With centres at x = 150
    // and heights from 198 to 260, paint may lie in columns 131 to 169 and rows 179 to 279;
    // anything outside is stray.
    for (int y = 0; y < kLayer; ++y)
        for (int x = 0; x < kLayer; ++x)
            if (tex->getPixel(x, y).a != 0 && (x < 150 - 19 || x > 150 + 19 || y < 198 - 19 || y > 260 + 19)) ++stray;
    EXPECT_EQ(stray, 0);
    // More than the 1521 pixels of a single square, so the tip painted at several places on its
    // way up and not just where it stopped.
    EXPECT_GT(countOpaque(*tex), 39 * 39);

    // Closing the panel with only one half painted leaves the stroke as it is.
    const int painted = countOpaque(*tex);
    tap("Canvas/UI/Close Panel");
    run(1.0);
    EXPECT_EQ(countOpaque(*tex), painted);
}

TEST_F(MakeUpFixture, BothHalvesBrushedFillTheWholeLayerWhenThePanelCloses) {
    enter();
    choose(4, 0);
    auto* painter = BlushPaint::Instance.get();
    ASSERT_NE(painter, nullptr);
    painter->referenceTexMR->material->setMainTexture(solidReference());
    Object* layer = at("Model/Head/Paint/Blush");
    Object* brush = at("Brush Tray/Blush Brush");

    pickUp(brush);
    const Vec3 offset = brush->child(0)->position() - brush->position();
    // First the left cheek, then straight across to the right one, so that a single stroke sets
    // both flags.
    moveTo(screenOf(layerPixelToWorld(layer, 120, 170) - offset));
    moveTo(screenOf(layerPixelToWorld(layer, 360, 170) - offset));
    release();
    run(0.6);
    ASSERT_TRUE(painter->left && painter->right);
    // The stroke alone must leave gaps. Without this check the full count of 480 * 480 after
    // closing would not prove that closing did the filling.
    EXPECT_LT(countOpaque(*painter->tex), kLayer * kLayer);

    tap("Canvas/UI/Close Panel");
    run(1.0);
    EXPECT_EQ(countOpaque(*painter->tex), kLayer * kLayer);
}

// The brushes share one slot, so each has to leave it before the next comes in. Ending with the
// first brush again shows that a second visit works like the first.
TEST_F(MakeUpFixture, EachBrushStandsInTheSlotWhateverWasChosenBefore) {
    enter();
    const Vec3 slot = at("Brush Shown/Slot")->position();
    const char* brushes[] = {"Brush Tray/Shade Brush", "Brush Tray/Mascara Wand", "Brush Tray/Blush Brush"};
    // Lenses and lipstick first, then the three brushes in turn, then the first one again.
    choose(0, 0);
    tap("Canvas/UI/Close Panel");
    run(1.2);
    for (int k : {2, 3, 4, 2}) {
        SCOPED_TRACE(k);
        choose(k, 0);
        // Categories 2 to 4 have a brush, hence the index shifted by two.
        Object* brush = at(brushes[k - 2]);
        EXPECT_TRUE(brush->activeInHierarchy());
        EXPECT_NEAR(brush->position().x, slot.x, 1e-3);
        EXPECT_NEAR(brush->position().y, slot.y, 1e-3);
        tap("Canvas/UI/Close Panel");
        run(1.2);
        // Back in the tray, out of sight.
        EXPECT_GT(Camera::main()->worldToScreenPoint(brush->position()).x, 1080);
    }
}

// Calls PaintAt directly with a screen position, which leaves the finger, the brush and its offset
// out of it and lets each case hit an exact pixel.
TEST_F(MakeUpFixture, BothHalvesPaintTheSameSquareAndTheMiddlePaintsNothing) {
    enter();
    choose(3, 0);
    run(0.5);
    auto* painter = MakeupPaint::Instance.get();
    ASSERT_NE(painter, nullptr);
    painter->referenceTexMR->material->setMainTexture(solidReference());
    Object* layer = at("Model/Head/Paint/Lashes");
    auto paintAt = [&](int x, int y) {
        const Vec3 s = Camera::main()->worldToScreenPoint(layerPixelToWorld(layer, x, y));
        painter->PaintAt(s);
    };
    // The halves meet between columns 239 and 240. A square centred on 236 spans 217 to 255 and is
    // cut after 239, which leaves 23 columns. One centred on 244 spans 225 to 263 and starts at
    // 240, which leaves 24. The full height of 39 rows stays in both cases.
    struct Case {
        int x, y, opaque;
        bool left, right;
    } cases[] = {
        {150, 250, 39 * 39, true, false},  // well inside the left window
        {330, 250, 39 * 39, false, true},  // inside the right window: the same square
        {240, 250, 0, false, false},       // the middle column belongs to neither half
        {150, 150, 0, false, false},       // below the lashes' window
        {236, 250, 23 * 39, true, false},  // near the middle: cut off at the middle column
        {244, 250, 24 * 39, false, true},  // and on the right, cut off at its first column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The flags and the layer keep their state between calls, so both are cleared; otherwise a
        // case would inherit the paint and the marks of the one before.
        MakeupPaint::Instance->left = MakeupPaint::Instance->right = false;
        auto layerTex = painter->texMR->material->mainTexture();
        layerTex->fill({0, 0, 0, 0});
        paintAt(c.x, c.y);
        EXPECT_EQ(countOpaque(*layerTex), c.opaque);
        EXPECT_EQ(painter->left, c.left);
        EXPECT_EQ(painter->right, c.right);
    }
}

TEST_F(MakeUpFixture, ChoosingANewBlushClearsItsLayerButANewMascaraPaintsOverTheOld) {
    enter();
    choose(4, 0);
    // Fills the layer and sets the flags by hand in place of real strokes, so any clearing shows
    // at once in the count.
    BlushPaint::Instance->texMR->material->mainTexture()->fill({1, 2, 3, 255});
    BlushPaint::Instance->left = BlushPaint::Instance->right = true;
    tap(item(4, 2));
    run(1.0);
    EXPECT_EQ(countOpaque(*BlushPaint::Instance->texMR->material->mainTexture()), 0);
    EXPECT_FALSE(BlushPaint::Instance->left || BlushPaint::Instance->right);

    tap("Canvas/UI/Close Panel");
    run(1.0);
    choose(3, 0);
    MakeupPaint::Instance->texMR->material->mainTexture()->fill({1, 2, 3, 255});
    MakeupPaint::Instance->left = true;
    tap(item(3, 2));
    run(1.0);
    EXPECT_EQ(countOpaque(*MakeupPaint::Instance->texMR->material->mainTexture()), kLayer * kLayer);
    // The old mascara stays but the flags are reset, so both halves count as unbrushed for the new
    // item.
    EXPECT_FALSE(MakeupPaint::Instance->left);
}

TEST_F(MakeUpFixture, PickingUpTheEyeShadeBrushCancelsThePendingLipsAnimation) {
    MakeUp* mu = enter();
    choose(2, 0);
    mu->CallLipsAnimation();
    // Makes sure that the call really is pending; without this the check after the pick-up would
    // pass even if nothing had been cancelled.
    ASSERT_TRUE(mu->IsInvoking("LipsAnimationStart"));
    pickUp(at("Brush Tray/Shade Brush"));
    EXPECT_FALSE(mu->IsInvoking("LipsAnimationStart"));
    EXPECT_FALSE(mu->IsInvoking("BlinkEyeStart"));
    release();
    run(0.7);
    EXPECT_TRUE(mu->IsInvoking("BlinkEyeStart")) << "blinking resumes once the brush is down";
}

// The calls are counted in canLipsAnimat. Two calls change nothing, the third swaps in the last
// lips child, and about a second later the resting lips are back and the counter stands at zero
// for the next round.
TEST_F(MakeUpFixture, EveryThirdLipsCallAnimatesTheLips) {
    MakeUp* mu = enter();
    Object* lips = at("Model/Head/Lips");
    mu->LipsAnimationStart();
    mu->LipsAnimationStart();
    run(0.4);
    EXPECT_FALSE(lips->child(2)->activeSelf());
    mu->LipsAnimationStart();
    run(0.4);
    EXPECT_TRUE(lips->child(2)->activeSelf());
    run(1.0);
    EXPECT_TRUE(lips->child(1)->activeSelf());
    EXPECT_FALSE(lips->child(2)->activeSelf());
    EXPECT_EQ(mu->canLipsAnimat, 0);
}

TEST_F(MakeUpFixture, TheTickShowsTheResultScreenAsASuccess) {
    enter();
    choose(1, 0);
    run(1.5);
    // Read after the free lipstick and right before the tick, so the difference of 5 below is the
    // reward for finishing and nothing else.
    const int coins = GlobalValues::Coins();
    tap("Canvas/UI/Tick");
    run(3.0);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->Panel->child(1)->activeSelf());
    EXPECT_EQ(effect->LevelObj->child(0)->get<Text>()->text, "Level Complete");
    EXPECT_EQ(GlobalValues::Coins(), coins + 5);
}

TEST_F(MakeUpFixture, SavingHidesTheButtonsForTheCaptureAndShowsTheToast) {
    Gallery::set(std::make_unique<RecordingGallery>());
    // The counter is static and may hold the saves of an earlier test.
    RecordingGallery::saves = 0;
    // The captured picture has alpha 0 on purpose: the saved one must come out with alpha 255,
    // which a solid capture could not show.
    Screen::setCaptureHook([] { return Texture::create(54, 96, Color32{10, 20, 30, 0}); });
    MakeUp* mu = enter();
    tap("Canvas/UI/Menu Button");
    run(1.0);
    EXPECT_FLOAT_EQ(at("Canvas/UI/Menu/Save")->localScale().x, 1);
    tap("Canvas/UI/Menu/Save");
    // The buttons go away with the tap, before the capture, or they would be in the picture. They
    // are back within 0.3 seconds.
    EXPECT_FALSE(at("Canvas/UI")->activeSelf());
    run(0.3);
    EXPECT_TRUE(at("Canvas/UI")->activeSelf());
    EXPECT_EQ(RecordingGallery::saves, 1);
    ASSERT_NE(mu->ss, nullptr);
    EXPECT_EQ(mu->ss->getPixel(0, 0).a, 255) << "a plain picture without transparency";
    Object* toast = at("Canvas/Toast");
    EXPECT_EQ(toast->child(0)->get<Text>()->text, "Image Successfully Save To Gallery");
    run(0.4);
    EXPECT_GT(toast->get<Image>()->color.a, 0.2f);
    run(2.0);
    EXPECT_FLOAT_EQ(toast->get<Image>()->color.a, 0);
    // The gallery and the capture hook belong to the whole process, not to the scene, and would
    // otherwise carry over into the next test.
    Gallery::set(nullptr);
    Screen::reset();
}

TEST_F(MakeUpFixture, ABrushPickedUpRightAfterSavingStillBringsTheButtonsBack) {
    Gallery::set(std::make_unique<RecordingGallery>());
    Screen::setCaptureHook([] { return Texture::create(54, 96, Color32{10, 20, 30, 255}); });
    MakeUp* mu = enter();
    choose(2, 0);
    // Called directly instead of through the menu, so the brush is picked up while the save is
    // still under way. Picking up a brush cancels pending calls such as the lips animation and the
    // blink; the steps that restore the buttons and show the toast must not go with them.
    mu->SaveSS();
    pickUp(at("Brush Tray/Shade Brush"));
    release();
    run(0.5);
    EXPECT_TRUE(at("Canvas/UI")->activeSelf());
    EXPECT_EQ(at("Canvas/Toast")->child(0)->get<Text>()->text, "Image Successfully Save To Gallery")
        << "the player still hears that the picture was saved";
    Gallery::set(nullptr);
    Screen::reset();
}

TEST_F(MakeUpFixture, SharingKeepsThePictureInTheDataFolder) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("zentle_makeup_share_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Device::set(std::make_unique<FolderDevice>(dir));
    Screen::setCaptureHook([] { return Texture::create(54, 96, Color32{10, 20, 30, 255}); });
    enter();
    tap("Canvas/UI/Menu Button");
    run(1.0);
    tap("Canvas/UI/Menu/Share");
    run(0.5);
    EXPECT_TRUE(std::filesystem::exists(dir + "/screenshot.png"));
    // The namespace is needed: inside a test body the plain name Test means GoogleTest's own base
    // class, which the fixture inherits from.
    EXPECT_TRUE(at("Main Camera")->get<zentle::Test>()->saved());
    EXPECT_TRUE(at("Canvas/UI")->activeSelf());
    Device::set(nullptr);
    Screen::reset();
    std::filesystem::remove_all(dir);
}

TEST_F(MakeUpFixture, HomeLeadsToTheHomeScene) {
    enter();
    tap("Canvas/UI/Home");
    run(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    // The instance must read as null once its scene is gone, so that other scenes do not reach a
    // destroyed object through it.
    EXPECT_EQ(MakeUp::instance.get(), nullptr);
}

// A purchase outlives the scene: the next visit finds the item open and takes no coins for it.
TEST_F(MakeUpFixture, ABoughtItemStaysOpenOnEveryLaterVisit) {
    enter();
    // Enough for two purchases at five coins each, with 2 left over. That rest is too little for a
    // third, so a later visit that tried to charge again could not succeed unnoticed.
    GlobalValues::Coins(12);
    choose(0, 3);  // a lens
    tap("Canvas/UI/Close Panel");
    run(1.0);
    choose(4, 5);  // a blush
    EXPECT_EQ(GlobalValues::Coins(), 2);
    // Purchases are stored per category as a list of item numbers in text form, under a key of its
    // own for each category.
    EXPECT_EQ(Prefs::getString(MakeUp::boughtKey(0)), "3");
    EXPECT_EQ(Prefs::getString(MakeUp::boughtKey(4)), "5");

    // Loads the scene twice more. The second round shows that a visit which buys nothing does not
    // lose the stored list either.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        enter();
        EXPECT_FALSE(at(item(0, 3))->child(0)->activeSelf());
        EXPECT_FALSE(at(item(4, 5))->child(0)->activeSelf());
        EXPECT_TRUE(at(item(0, 1))->child(0)->activeSelf()) << "what was not bought stays locked";
        EXPECT_TRUE(at(item(4, 3))->child(0)->activeSelf());
        choose(4, 5);
        EXPECT_EQ(MakeUp::instance->selectedBlush, 5);
        EXPECT_EQ(GlobalValues::Coins(), 2) << "bought once, free ever after";
    }
    // Stored text that does not read as item numbers opens nothing and breaks nothing.
    Prefs::setString(MakeUp::boughtKey(1), "x,,99,1");
    // The stored list is read entry by entry: the letter, the empty entry and 99, beyond the last
    // item, are skipped, while the valid 1 after them still opens item 1. Item 3 is not listed and
    // stays locked.
    enter();
    EXPECT_FALSE(at(item(1, 1))->child(0)->activeSelf());
    EXPECT_TRUE(at(item(1, 3))->child(0)->activeSelf());
}

TEST_F(MakeUpFixture, ALockedItemWithTooFewCoinsShakesTheCounterAndSaysWhatIsMissing) {
    MakeUp* mu = enter();
    Object* pill = at("Canvas/UI/Coins");
    const Vec3 home = pill->localPosition();
    // Three coins leave 2 missing and four leave 1, which covers both the plural and the singular
    // wording.
    for (auto [coins, line] : {std::pair{3, "You need 2 more coins for this item."}, {4, "You need 1 more coin for this item."}}) {
        GlobalValues::Coins(coins);
        choose(2, 1);
        EXPECT_TRUE(at(item(2, 1))->child(0)->activeSelf());
        EXPECT_EQ(at("Canvas/Toast/Text")->get<Text>()->text, line);
        // choose waits a full second after its tap, by which time the shaking is over. This second
        // tap starts it again so it can be caught after 0.1 seconds.
        tap(item(2, 1));
        run(0.1);
        EXPECT_GT(std::abs(pill->localPosition().x - home.x), 1) << "the counter shakes";
        run(1.0);
        // Compared exactly: the counter must return to the place it started from, or repeated
        // refusals would make it creep across the screen.
        EXPECT_EQ(pill->localPosition(), home) << "and comes back to its place";
        EXPECT_EQ(GlobalValues::Coins(), coins);
    }
    EXPECT_EQ(Prefs::getString(MakeUp::boughtKey(2)), "");
    (void)mu;
}

// Back closes what is open, topmost first; with nothing open it asks, and only Leave leaves.
TEST_F(MakeUpFixture, BackClosesTheTopmostPanelThenAsksBeforeLeaving) {
    MakeUp* mu = enter();
    Object* question = at("Canvas/Leave Panel");
    // Each press is given time to play out, then checked to have left the scene loaded. The final
    // step, which does leave, therefore uses the Leave button and not this helper.
    auto back = [&] {
        Input::pushKey("back");
        run(0.7);
        EXPECT_EQ(SceneManager::activeSceneName(), "Make_Up");
    };
    choose(1, 0);
    tap("Canvas/UI/Menu Button");
    run(1.0);
    // The flag is true while the side menu is open. Both the item panel and the menu are open now,
    // so the next two presses show which one goes first.
    ASSERT_TRUE(mu->istoggleOpan);
    back();  // the item panel first
    EXPECT_FLOAT_EQ(at(kFrame)->localScale().y, 0);
    EXPECT_TRUE(mu->istoggleOpan);
    back();  // then the side menu
    EXPECT_FALSE(mu->istoggleOpan);
    EXPECT_TRUE(at("Canvas/UI/Menu Button/Open")->activeSelf());
    EXPECT_FALSE(at("Canvas/UI/Menu Button/Close")->activeSelf());
    run(0.5);
    EXPECT_FLOAT_EQ(at("Canvas/UI/Menu/Save")->localScale().x, 0);
    back();  // then the question
    EXPECT_NEAR(question->localScale().x, 1, 0.1);
    EXPECT_EQ(at("Canvas/Leave Panel/Card/Title")->get<Text>()->text, "Leave the make-up?");
    // While the question is up, back dismisses it and does not confirm it, so pressing the key
    // repeatedly never leaves by accident.
    back();  // a second back answers Stay
    EXPECT_FLOAT_EQ(question->localScale().x, 0);
    back();
    tap("Canvas/Leave Panel/Card/Stay");
    run(0.5);
    EXPECT_FLOAT_EQ(question->localScale().x, 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Make_Up");
    back();
    tap("Canvas/Leave Panel/Card/Leave");
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

// Back at any frame after a category tap, before its panel is up, closes that panel, not the
// scene: the frame the panel starts to come in included.
TEST_F(MakeUpFixture, BackWhileAPanelComesInClosesIt) {
    MakeUp* mu = enter();
    // Tries each moment of the entrance in turn. The first pass presses back right after the tap,
    // the last after 44 more frames, about 0.73 seconds. Each pass ends with the bar restored,
    // which the next tap depends on.
    for (int frames = 1; frames <= 45; ++frames) {
        SCOPED_TRACE(frames);
        tap(category(3));
        for (int f = 1; f < frames; ++f) engine.step(1.0 / 60);
        Input::pushKey("back");
        run(1.0);
        EXPECT_FLOAT_EQ(at(kFrame)->localScale().y, 0);
        EXPECT_FLOAT_EQ(at("Canvas/Leave Panel")->localScale().x, 0);
        for (Object* b : mu->categoryButtons()) EXPECT_FLOAT_EQ(b->localScale().x, 1);
    }
}

TEST_F(MakeUpFixture, BackWhileABrushIsHeldLeavesTheBrushInTheFinger) {
    MakeUp* mu = enter();
    choose(2, 0);
    pickUp(at("Brush Tray/Shade Brush"));
    Input::pushKey("back");
    run(0.7);
    // The key must not take the brush away, close its panel or raise the question as long as the
    // finger holds it.
    EXPECT_TRUE(EyeShadePaint::Instance->isusingbrush);
    EXPECT_FLOAT_EQ(at(kFrame)->localScale().y, 1) << "the panel stays while the brush is held";
    EXPECT_FLOAT_EQ(at("Canvas/Leave Panel")->localScale().x, 0);
    release();
    run(1.0);
    Input::pushKey("back");
    run(0.7);
    EXPECT_FLOAT_EQ(at(kFrame)->localScale().y, 0);
    (void)mu;
}

TEST_F(MakeUpFixture, AHeldBrushStaysUnderTheStillFingerWhileTheCameraZooms) {
    enter();
    choose(2, 0);
    Object* brush = at("Brush Tray/Shade Brush");
    press(screenOf(brush->position()));
    // pickUp is not used here because it waits until the zoom has settled. Two small steps start
    // the drag and leave the camera still moving.
    moveTo({m_finger.x - 200, m_finger.y - 100}, 2);
    // The zoom is still going on: the finger rests while the camera closes in.
    const float sizeThen = Camera::main()->orthographicSize;
    run(0.4);
    // A smaller orthographic size is a closer view. The drop of more than 0.5 proves that the
    // camera moved while the finger rested, without which the checks below would show nothing.
    EXPECT_LT(Camera::main()->orthographicSize, sizeThen - 0.5f);
    // With no new finger event, the brush keeps its place on the screen only if its world position
    // is worked out again as the camera moves.
    const Vec2 onScreen = screenOf(brush->position());
    EXPECT_NEAR(onScreen.x, m_finger.x, 2);
    EXPECT_NEAR(onScreen.y, m_finger.y, 2);
    const Vec3 tip = Camera::main()->worldToScreenPoint(brush->child(0)->position());
    // The recorded tip is in screen pixels and has to follow the zoom as well; a stale value would
    // put the paint beside the visible tip.
    EXPECT_NEAR(MakeUp::instance->brushTipPos.x, tip.x, 2);
    EXPECT_NEAR(MakeUp::instance->brushTipPos.y, tip.y, 2);
    release();
}

TEST_F(MakeUpFixture, ABrushGrabbedWhileItSlidesInStaysInTheTrayAndThenStandsInItsSlot) {
    enter();
    tap(category(2));
    run(1.0);
    tap(item(2, 0));
    // Stops 0.15 seconds into the entrance, while the brush is still on its way to the slot.
    run(0.15);
    Object* brush = at("Brush Tray/Shade Brush");
    press(screenOf(brush->position()));
    moveTo({500, 1000}, 4);
    // The press and the drag come too early and must not count as a pick-up, or the finger and the
    // entrance would both be moving the brush.
    EXPECT_FALSE(EyeShadePaint::Instance->isusingbrush);
    release();
    run(1.0);
    const Vec3 slot = at("Brush Shown/Slot")->position();
    EXPECT_NEAR(brush->position().x, slot.x, 1e-3);
    EXPECT_NEAR(brush->position().y, slot.y, 1e-3);
    // Once in place it is taken as usual.
    pickUp(brush);
    EXPECT_TRUE(EyeShadePaint::Instance->isusingbrush);
    release();
}

TEST_F(MakeUpFixture, CamControllerNeedsThreeNumbers) {
    enter();
    auto* cc = at("Main Camera")->add<CamController>();
    // Two numbers are one too few, so the whole text is ignored and the size stays at 5.
    cc->SetCam("1,2");
    run(1.2);
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 5);
    // The second number becomes the camera's height and the third its size. The blanks after the
    // commas do no harm.
    cc->SetCam("0.5, 1, 4");
    run(1.2);
    EXPECT_NEAR(Camera::main()->orthographicSize, 4, 1e-3);
    EXPECT_NEAR(Camera::main()->object().position().y, 1, 1e-3);
}

// The desktop gallery is a folder in the profile; where a plain file stands in its place nothing
// can be saved, and the player is told so instead of being told it worked.
TEST_F(MakeUpFixture, ASaveThatFailsSaysThePictureWasNotSaved) {
    TempFolder dir("nosave");
    { std::ofstream(dir.path + "/Gallery") << "not a folder"; }
    Device::set(std::make_unique<FolderDevice>(dir.path));
    Screen::setCaptureHook([] { return Texture::create(54, 96, Color32{10, 20, 30, 255}); });
    enter();
    tap("Canvas/UI/Menu Button");
    run(1.0);
    tap("Canvas/UI/Menu/Save");
    run(0.3);
    EXPECT_TRUE(at("Canvas/UI")->activeSelf());
    EXPECT_EQ(at("Canvas/Toast")->child(0)->get<Text>()->text, "Picture not saved");
    EXPECT_TRUE(Log::contains("Gallery: cannot write"));
    // The failure is logged twice, by the gallery that could not write and by the scene that asked
    // for the save.
    EXPECT_TRUE(Log::contains("MakeUp: the picture was not saved to the gallery."));
    // With the folder back, the next save works and says so.
    std::filesystem::remove(dir.path + "/Gallery");
    run(2.0);
    tap("Canvas/UI/Menu/Save");
    run(0.3);
    EXPECT_EQ(at("Canvas/Toast")->child(0)->get<Text>()->text, "Image Successfully Save To Gallery");
    Device::set(nullptr);
    Screen::reset();
}

TEST_F(MakeUpFixture, EverySaveKeepsAPictureOfItsOwn) {
    TempFolder dir("saves");
    Device::set(std::make_unique<FolderDevice>(dir.path));
    Screen::setCaptureHook([] { return Texture::create(54, 96, Color32{10, 20, 30, 255}); });
    enter();
    tap("Canvas/UI/Menu Button");
    run(1.0);
    // The saves are 0.3 seconds apart, so a name made from the time in whole seconds would not be
    // enough to tell them apart.
    for (int i = 0; i < 3; ++i) {  // quickly, all in the same second
        tap("Canvas/UI/Menu/Save");
        run(0.3);
        EXPECT_EQ(at("Canvas/Toast")->child(0)->get<Text>()->text, "Image Successfully Save To Gallery");
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path + "/Gallery")) names.push_back(e.path().filename().string());
    // Three files for three saves means that none was written over another.
    EXPECT_EQ(names.size(), 3u);
    for (const std::string& n : names) {
        // A name that passes through the cleaning unchanged holds nothing that had to be replaced.
        EXPECT_EQ(Gallery::fileNameFor(n), n) << "a safe name: " << n;
        EXPECT_EQ(n.rfind("Zentle Make Up ", 0), 0u) << n;
    }
    Device::set(nullptr);
    Screen::reset();
}

// A new run of the game starts its picture numbers again, but never writes over an older
// picture that is already in the gallery.
TEST_F(MakeUpFixture, ASaveNeverReplacesAPictureAlreadyInTheGallery) {
    TempFolder dir("keep");
    Device::set(std::make_unique<FolderDevice>(dir.path));
    Screen::setCaptureHook([] { return Texture::create(54, 96, Color32{10, 20, 30, 255}); });
    std::filesystem::create_directories(dir.path + "/Gallery");
    enter();
    tap("Canvas/UI/Menu Button");
    run(1.0);
    tap("Canvas/UI/Menu/Save");
    run(0.3);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path + "/Gallery"), {}), 1);
    // Every file there now holds a mark; the next save must leave them all alone.
    for (const auto& e : std::filesystem::directory_iterator(dir.path + "/Gallery")) std::ofstream(e.path()) << "older";
    // The menu is still open, so the button can be tapped again at once.
    tap("Canvas/UI/Menu/Save");
    run(0.3);
    int older = 0, total = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path + "/Gallery")) {
        ++total;
        std::ifstream in(e.path());
        std::string first;
        in >> first;
        // Reads the first word of each file; one that was written over no longer starts with the
        // mark. Two files with one mark left means the new picture came in beside the old one,
        // whereas a replacement would give one file and no mark.
        older += first == "older";
    }
    EXPECT_EQ(total, 2);
    EXPECT_EQ(older, 1);
    Device::set(nullptr);
    Screen::reset();
}

// Mascara is painted on the upper lashes of open eyes: whenever the lids come down it must go
// with the open eyes, not float above the closed ones.
TEST_F(MakeUpFixture, PaintedMascaraIsHiddenWhileTheEyesAreClosed) {
    MakeUp* mu = enter();
    choose(3, 0);
    auto* mascara = MakeupPaint::Instance.get();
    ASSERT_NE(mascara, nullptr);
    mascara->referenceTexMR->material->setMainTexture(solidReference());
    Object* layer = at("Model/Head/Paint/Lashes");
    Object* wand = at("Brush Tray/Mascara Wand");
    pickUp(wand);
    const Vec3 offset = wand->child(0)->position() - wand->position();
    moveTo(screenOf(layerPixelToWorld(layer, 150, 260) - offset));
    moveTo(screenOf(layerPixelToWorld(layer, 330, 260) - offset));
    release();
    run(0.6);
    ASSERT_GT(countOpaque(*mascara->tex), 0);
    // The lashes are hidden by switching off their renderer, so the painted texture itself is kept
    // and reappears with the open eyes.
    QuadRenderer* lashes = layer->get<QuadRenderer>();
    EXPECT_TRUE(lashes->enabled()) << "open eyes show their mascara";
    tap("Canvas/UI/Close Panel");
    run(1.2);

    // The eye-shade brush closes the eyes for as long as it is held.
    choose(2, 0);
    pickUp(at("Brush Tray/Shade Brush"));
    ASSERT_TRUE(at("Model/Head/Eyes Closed")->activeSelf());
    EXPECT_FALSE(lashes->enabled()) << "no lashes float above the closed lids";
    release();
    run(1.0);
    EXPECT_TRUE(at("Model/Head/Eye Left")->activeSelf());
    EXPECT_TRUE(lashes->enabled()) << "back with the open eyes";

    // A blink takes the mascara down and up with the lids.
    mu->BlinkEyeStart();
    // The lids close within the call itself, so this is checked without running a frame. They are
    // open again 0.3 seconds later.
    EXPECT_TRUE(at("Model/Head/Eyes Closed")->activeSelf());
    EXPECT_FALSE(lashes->enabled());
    run(0.3);
    EXPECT_TRUE(lashes->enabled());
}

// The brush is as wide on the right cheek as on the left: a tip that came in from below and to
// the right still covers the whole square above and to the left of it.
TEST_F(MakeUpFixture, TheBlushBrushIsAsWideOnTheRightCheekAsOnTheLeft) {
    enter();
    choose(4, 0);
    auto* painter = BlushPaint::Instance.get();
    ASSERT_NE(painter, nullptr);
    painter->referenceTexMR->material->setMainTexture(solidReference());
    Object* layer = at("Model/Head/Paint/Blush");
    Object* brush = at("Brush Tray/Blush Brush");
    for (int x : {120, 360}) {
        SCOPED_TRACE(x);
        // Clears the layer between the cheeks, so paint from the left pass cannot satisfy the
        // checks of the right one.
        painter->texMR->material->mainTexture()->fill({0, 0, 0, 0});
        pickUp(brush);
        const Vec3 offset = brush->child(0)->position() - brush->position();
        moveTo(screenOf(layerPixelToWorld(layer, x, 170) - offset));
        run(0.1);
        // Measures where the tip really came to rest, since the way through screen coordinates may
        // land slightly beside the pixel aimed for.
        const auto [tx, ty] = worldToLayerPixel(layer, brush->child(0)->position());
        auto tex = painter->texMR->material->mainTexture();
        // The square reaches 19 pixels from its centre. Testing at 17 leaves two pixels of room
        // for rounding on the inside, and 21 below leaves the same on the outside.
        for (auto [dx, dy] : {std::pair{-17, 17}, std::pair{17, 17}, std::pair{-17, -17}, std::pair{17, -17}})
            EXPECT_EQ(tex->getPixel(tx + dx, ty + dy).a, 255) << dx << "," << dy;
        // Only the upper left can be tested for being too wide: the tip came from the lower right,
        // so the stroke itself may have painted beyond the square on that side.
        EXPECT_EQ(tex->getPixel(tx - 21, ty + 21).a, 0) << "and no wider";
        release();
        // Gives the brush time to return to its slot, where the next pass picks it up.
        run(1.0);
    }
}

// The dress-up's hand-over stays in the dress-up: in the make-up scene the start frames the face
// itself, and the hand-over, called by name, changes nothing.
TEST_F(MakeUpFixture, TheDressUpHandOverDoesNothingInTheMakeUp) {
    MakeUp* mu = enter();
    EXPECT_TRUE(at("Lens Case/Plate")->activeSelf()) << "the make-up's own framing ran";
    Camera* paint = at("Paint Camera")->get<Camera>();
    EXPECT_FLOAT_EQ(paint->orthographicSize, 5);
    // Moves the paint camera and hides the plate, away from what the scene's start had set. If the
    // hand-over framed anything, at least one of these values would change.
    paint->orthographicSize = 3;
    paint->object().setPosition({0, 1, -10});
    at("Lens Case/Plate")->setActive(false);
    mu->object().sendMessage("SettingDressUpPanel");
    EXPECT_FLOAT_EQ(paint->orthographicSize, 3);
    EXPECT_FLOAT_EQ(paint->object().position().y, 1);
    EXPECT_FALSE(at("Lens Case/Plate")->activeSelf());
    // The call must also end quietly, without logging that a dress-up controller is missing.
    EXPECT_FALSE(Log::contains("no dress-up controller"));
}
