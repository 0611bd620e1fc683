// The colouring scene played with a finger: tools, palette, history, panels, the result screen.
#include <filesystem>

#include "challenges/coloring/color_picker.h"
#include "coloring_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zentle::testing {
namespace {

// Both paths keep their trailing slash so that a child's name can simply be appended. The object
// itself is reached by cutting the slash off again, as the stamp test does for the colour row.
constexpr const char* kTools = "Canvas/Bottom/Tools/";
constexpr const char* kColors = "Canvas/Bottom/Palette/Colors/";

// Reads the colour off the swatch's image at the moment of the call, so the expected value follows
// whatever the scene or a stored player colour put there. The byte form is the one paintColor and
// pixelAt use, so the tests can compare exactly instead of within a tolerance.
Color32 swatchBytes(Object* swatch) { return ColoringManager::toBytes(swatch->get<Image>()->color); }

// Helpers shared by the scene tests. The ring makes the geometry predictable: the ink covers
// distances 193 to 207 from (500, 500), so along y = 500 it lies at x 293 to 307 and 693 to 707,
// whichever picture the scene happened to choose.
class ColoringScene : public ColoringFixture {
protected:
    /// The scene with a ring outline of our own: inside and outside are two regions.
    void enterWithRing() {
        // Without the colour tutorial marked as done, the first tap on a swatch would bring up the
        // tip, and the next tap on that swatch the colour panel, in tests that only want to change
        // colour.
        tutorialsDone();
        enter();
        // Has to come after enter(), which is what sets the canvas pointer; ringOutline also takes
        // its size from that canvas.
        canvas->setOutline(ringOutline(500, 500, 200, 14));
    }
    /// The bucket with a plain fill (it starts with glitter).
    void plainBucket() {
        // The fill menu unfolds over several frames. The short run lets it open far enough for
        // Plain to be tapped, because tap() aims at the centre of the button's rectangle as it is
        // at that moment.
        tap(std::string(kTools) + "Bucket");
        run(0.2);
        tap("Canvas/Bottom/FillTypes/Plain");
    }
    // Swatch 0 is the random one and the fixed colours count from 1, so k matches colorIdentifier,
    // previousRandIndex and the number at the end of the UserColor keys.
    Object* swatch(int k) { return at(std::string(kColors) + (k == 0 ? "Random" : "Swatch " + std::to_string(k))); }
};

TEST_F(ColoringScene, StartsWithThePencilTheFirstSwatchAndATutorial) {
    // SetUp emptied the data folder and no tutorial is marked as done, so this is a first visit;
    // false keeps enter() from closing the panel that the test is about.
    enter(false);
    EXPECT_TRUE(at("Canvas/Tutorial")->activeSelf());
    EXPECT_EQ(manager->brushIdentifier, 0);
    EXPECT_EQ(manager->colorIdentifier, 1);
    EXPECT_EQ(canvas->drawMode, 0);  // the highlighted pencil is what paints
    EXPECT_EQ(canvas->paintColor, swatchBytes(swatch(1)));
    EXPECT_FLOAT_EQ(at(std::string(kTools) + "Pencil")->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(swatch(1)->localScale().x, 0.75f);
    EXPECT_FALSE(manager->checkMark->interactable);  // nothing painted yet
    // Which picture comes up is left open; the test only demands a number from 0 to pictureCount -
    // 1 that has an asset behind it.
    EXPECT_GE(canvas->pictureNumber(), 0);
    EXPECT_LT(canvas->pictureNumber(), canvas->pictureCount);
    EXPECT_NE(Texture::load("Coloring/" + std::to_string(canvas->pictureNumber())), nullptr);

    // The button is a toggle that stores its state at once: the first tap writes 1, the second
    // writes 0, and both can be read back while the panel is still open.
    tap("Canvas/Tutorial/TutorialPanel/DontAsk");
    EXPECT_EQ(Prefs::getInt("tutorial", 0), 1);
    tap("Canvas/Tutorial/TutorialPanel/DontAsk");
    EXPECT_EQ(Prefs::getInt("tutorial", 0), 0);
    tap("Canvas/Tutorial/TutorialPanel/Start");
    EXPECT_FALSE(at("Canvas/Tutorial")->activeSelf());
}

// Any picture can come up; each must fit the canvas, or the finished picture could not be made.
TEST_F(ColoringScene, EveryOutlinePictureIsTheCanvasSize) {
    tutorialsDone();
    enter();
    ASSERT_GE(canvas->pictureCount, 1);
    for (int n = 0; n < canvas->pictureCount; ++n) {
        SCOPED_TRACE(n);
        auto outline = Texture::load("Coloring/" + std::to_string(n));
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->width(), canvas->texWidth);
        EXPECT_EQ(outline->height(), canvas->texHeight);
    }
    // Outlines are numbered from 0 without gaps, so the name equal to the count must not load. If
    // an outline is added under the next number and pictureCount is not raised, this line fails.
    EXPECT_EQ(Texture::load("Coloring/" + std::to_string(canvas->pictureCount)), nullptr);
}

// Drags the pencil from the inside of the ring to the outside in one go, 17.5 pixels a frame, then
// checks points along the path, beside it and beyond the ink.
TEST_F(ColoringScene, BrushPaintsUnderTheFingerAndNotOverTheOutline) {
    enterWithRing();
    tap(std::string(kTools) + "Pencil");
    EXPECT_EQ(canvas->drawMode, 0);
    EXPECT_EQ(canvas->brushSize, 10);
    const Color32 blue = swatchBytes(swatch(5));
    tap(swatch(5));
    EXPECT_EQ(canvas->paintColor, blue);
    // From inside the ring, across its line, to the outside.
    stroke({450, 500}, {800, 500}, 20);
    EXPECT_EQ(canvas->pixelAt(480, 500), blue);
    EXPECT_EQ(canvas->pixelAt(600, 500), blue);
    EXPECT_EQ(canvas->pixelAt(600, 507), blue);  // the brush is round, radius 10
    // 15 pixels off the stroke's line and so beyond the radius of 10, while 507 above is only 7
    // off. Alpha 0 means unpainted throughout these tests.
    EXPECT_EQ(canvas->pixelAt(600, 515).a, 0);
    EXPECT_EQ(canvas->pixelAt(700, 500).a, 0);   // under the line: nothing
    // 260 pixels from the centre and still on the finger's way to 800: a stroke that began inside
    // does not start painting again once it has crossed the ink.
    EXPECT_EQ(canvas->pixelAt(760, 500).a, 0);   // past it: nothing
    EXPECT_EQ(canvas->pixelAt(300, 300).a, 0);
    EXPECT_TRUE(manager->checkMark->interactable);
    // Shown on the picture's texture once the frame ends.
    EXPECT_EQ(canvas->tex->getPixel(600, 500), blue);
}

// A stroke begins under the finger where it went down and stays in the area it went down in,
// however fast the finger moves: a line splits the picture at x = 500, every stroke goes down at
// x = 150 left of it and runs to x = 930 on its right.
TEST_F(ColoringScene, AStrokeStartsWhereTheFingerWentDownAndStaysInItsAreaAtAnySpeed) {
    tutorialsDone();
    enter();
    auto split = Texture::create(canvas->texWidth, canvas->texHeight);
    for (int y = 0; y < split->height(); ++y)
        for (int x = 494; x <= 506; ++x) split->setPixel(x, y, {59, 51, 85, 255});
    split->apply();
    canvas->setOutline(split);
    tap(std::string(kTools) + "Pencil");
    const Color32 blue = swatchBytes(swatch(5));
    tap(swatch(5));
    const float perPixel = screenOf(1, 0).x - screenOf(0, 0).x;  // canvas units a picture pixel
    for (const float speed : {10.f, 30.f, 60.f, 120.f, 240.f, 400.f}) {  // canvas units a frame
        SCOPED_TRACE(speed);
        canvas->ClearImage();
        const int steps = std::max(1, static_cast<int>(std::lround(780 * perPixel / speed)));
        stroke({150, 500}, {930, 500}, steps);
        EXPECT_EQ(canvas->pixelAt(150, 500), blue) << "the first dab is where the finger went down";
        EXPECT_EQ(canvas->pixelAt(142, 500), blue);
        for (int x = 150; x <= 480; x += 10) ASSERT_EQ(canvas->pixelAt(x, 500), blue) << x << ": a gap in the stroke";
        for (int x = 494; x < canvas->texWidth; x += 6) ASSERT_EQ(canvas->pixelAt(x, 500).a, 0) << x << ": painted past the line";
    }
    // Going down right of the line keeps the stroke on the right, whatever it crosses after.
    canvas->ClearImage();
    stroke({900, 300}, {100, 300}, 2);
    EXPECT_EQ(canvas->pixelAt(900, 300), blue);
    EXPECT_EQ(canvas->pixelAt(600, 300), blue);
    EXPECT_EQ(canvas->pixelAt(300, 300).a, 0);
}

// A press and a move that arrive in the same frame (a quick mouse) still start at the press.
TEST_F(ColoringScene, APressAndAMoveInOneFrameStartAtThePress) {
    enterWithRing();
    tap(std::string(kTools) + "Pencil");
    const Color32 red = swatchBytes(swatch(1));
    Input::pushPointer({0, PointerPhase::Down, screenOf(420, 500)});
    Input::pushPointer({0, PointerPhase::Move, screenOf(560, 500)});
    step();
    Input::pushPointer({0, PointerPhase::Move, screenOf(600, 500)});
    step();
    Input::pushPointer({0, PointerPhase::Up, screenOf(600, 500)});
    step();
    step();
    EXPECT_EQ(canvas->pixelAt(420, 500), red);
    EXPECT_EQ(canvas->pixelAt(500, 500), red);
}

TEST_F(ColoringScene, BucketFillsTheRegionUnderATapAndADragFillsNothing) {
    enterWithRing();
    plainBucket();
    EXPECT_EQ(canvas->drawMode, 2);
    EXPECT_FALSE(canvas->useGlitterPattern);
    const Color32 red = swatchBytes(swatch(1));
    // Both ends lie well inside the ring, so an empty picture afterwards can only mean that the
    // movement kept the bucket from filling, not that the finger landed on ink.
    stroke({500, 500}, {560, 520}, 6);  // not a tap
    EXPECT_EQ(canvas->pixelAt(500, 500).a, 0);
    tapPixel(500, 500);
    EXPECT_EQ(canvas->pixelAt(500, 500), red);
    // 150 pixels from the tap, which shows that the fill spread through the region instead of
    // marking one spot.
    EXPECT_EQ(canvas->pixelAt(350, 500), red);
    EXPECT_EQ(canvas->pixelAt(100, 100).a, 0);  // outside the ring
    // 205 pixels from the centre, within the ink's 193 to 207: the fill stops at the line and puts
    // no colour underneath it.
    EXPECT_EQ(canvas->pixelAt(500, 705).a, 0);
}

// A quick click or a touchpad tap brings the press and the lift in the same frame: it is a tap
// all the same.
TEST_F(ColoringScene, APressAndALiftInOneFrameAreATap) {
    enterWithRing();
    plainBucket();
    auto click = [&](Vec2 p) {
        Input::pushPointer({0, PointerPhase::Down, p});
        Input::pushPointer({0, PointerPhase::Up, p});
        step();
        step();
        step();
    };
    click(screenOf(500, 500));
    EXPECT_EQ(canvas->pixelAt(500, 500), swatchBytes(swatch(1)));
    EXPECT_EQ(canvas->pixelAt(100, 100).a, 0);
    tap(std::string(kTools) + "Pencil");
    click(screenOf(100, 100));
    EXPECT_EQ(canvas->pixelAt(100, 100), swatchBytes(swatch(1)));  // a dot
}

// Makes two fills in separate regions, so that each history step can be recognised by its own
// place and colour: red inside the ring first, then yellow outside it. The button tints are
// checked along the way, since they tell the player whether a step is available.
TEST_F(ColoringScene, UndoRedoAndClearThroughTheButtons) {
    enterWithRing();
    Image* undo = manager->undoButton.get();
    Image* redo = manager->redoButton.get();
    EXPECT_EQ(undo->color, manager->zoomDisableColor);
    plainBucket();
    tapPixel(500, 500);
    tap(swatch(4));
    tapPixel(100, 100);
    const Color32 red = swatchBytes(swatch(1)), yellow = swatchBytes(swatch(4));
    ASSERT_EQ(canvas->pixelAt(100, 100), yellow);
    EXPECT_EQ(undo->color, manager->zoomEnableColor);
    EXPECT_EQ(redo->color, manager->zoomDisableColor);
    tap("Canvas/TopIcons/Redo");  // greyed: nothing happens
    EXPECT_EQ(canvas->pixelAt(100, 100), yellow);

    tap("Canvas/TopIcons/Undo");
    // The newest step goes first: the yellow outside disappears while the older red inside stays.
    EXPECT_EQ(canvas->pixelAt(100, 100).a, 0);
    EXPECT_EQ(canvas->pixelAt(500, 500), red);
    EXPECT_EQ(redo->color, manager->zoomEnableColor);
    tap("Canvas/TopIcons/Undo");
    EXPECT_EQ(canvas->pixelAt(500, 500).a, 0);
    EXPECT_EQ(undo->color, manager->zoomDisableColor);
    // Two redos bring back both fills, which shows that the undone steps are kept until something
    // replaces or clears them.
    tap("Canvas/TopIcons/Redo");
    tap("Canvas/TopIcons/Redo");
    EXPECT_EQ(canvas->pixelAt(500, 500), red);
    EXPECT_EQ(canvas->pixelAt(100, 100), yellow);

    tap("Canvas/TopIcons/Clear");
    EXPECT_TRUE(at("Canvas/ConfirmShade")->activeSelf());
    EXPECT_FALSE(canvas->enableTouch);  // no painting while a panel is open
    tap("Canvas/ConfirmShade/ConfirmPanel/No");
    EXPECT_EQ(canvas->pixelAt(500, 500), red);
    EXPECT_TRUE(canvas->enableTouch);
    tap("Canvas/TopIcons/Clear");
    tap("Canvas/ConfirmShade/ConfirmPanel/Yes");
    EXPECT_FALSE(at("Canvas/ConfirmShade")->activeSelf());
    EXPECT_EQ(canvas->pixelAt(500, 500).a, 0);
    EXPECT_EQ(undo->color, manager->zoomDisableColor);
    // Confirming the clear also empties the history, so Undo cannot bring the picture back. The
    // two direct calls below bypass the buttons, so the canvas itself has to cope with having no
    // steps.
    tap("Canvas/TopIcons/Undo");
    canvas->DoUndo();
    canvas->DoReDO();
    EXPECT_EQ(canvas->pixelAt(500, 500).a, 0);
}

TEST_F(ColoringScene, StampsGoDownOncePerTapInTheirOwnColours) {
    enterWithRing();
    tap(std::string(kTools) + "Stamp");
    EXPECT_EQ(canvas->drawMode, 1);
    EXPECT_TRUE(at("Canvas/Bottom/Stickers")->activeSelf());
    // The stickers take the place of the colour row. Cutting the last character of the constant,
    // its slash, gives the path of the row itself.
    EXPECT_FALSE(at(std::string(kColors).substr(0, std::string(kColors).size() - 1))->activeSelf());
    tap("Canvas/Bottom/Stickers/Sticker 1");
    EXPECT_EQ(canvas->selectedBrush, 1);
    EXPECT_FLOAT_EQ(at("Canvas/Bottom/Stickers/Sticker 1")->localScale().x, 0.75f);
    EXPECT_FLOAT_EQ(at("Canvas/Bottom/Stickers/Sticker 0")->localScale().x, 1.f);
    const int w = canvas->customBrushWidth, h = canvas->customBrushHeight;
    ASSERT_GT(w, 0);
    tapPixel(500, 500);
    // The stamp's centre texel lies under the finger.
    const uint8_t* mid = &canvas->customBrushBytes[(static_cast<size_t>(w / 2) + static_cast<size_t>(w) * (h / 2)) * 4];
    // A transparent centre texel would make the comparison below meaningless, so the stamp must
    // have some ink there. The index above counts row by row, four bytes to a texel.
    ASSERT_NE(mid[3], 0);
    // The stamp's corner sits half its width before the finger on both axes, and the texel's own
    // offset is added to that. A 64 by 64 stamp gives (500, 500); one 64 wide and 32 high would
    // give (500, 484).
    const Color32 got = canvas->pixelAt(500 - w / 2 + w / 2, 500 - w / 2 + h / 2);
    EXPECT_EQ(got, (Color32{mid[0], mid[1], mid[2], mid[3]}));
    // A full width to the right of the tap, while the stamp reaches only about half a width.
    EXPECT_EQ(canvas->pixelAt(500 + w, 500).a, 0);
}

TEST_F(ColoringScene, PatternBrushPaintsThePatternTiles) {
    enterWithRing();
    // A locked tool opens only when five coins can be paid, so the purse is filled before the tap
    // in case this one has to be bought.
    Prefs::setInt("Coins", 20);
    tap(std::string(kTools) + "Pattern");
    EXPECT_EQ(canvas->drawMode, 3);
    EXPECT_EQ(canvas->brushSize, 20);
    EXPECT_TRUE(at("Canvas/Bottom/Patterns")->activeSelf());
    tap("Canvas/Bottom/Patterns/Pattern 2");
    EXPECT_EQ(canvas->selectedPattern, 2);
    stroke({450, 500}, {550, 500}, 10);
    const int W = canvas->customPatternWidth;
    ASSERT_GT(W, 0);
    for (int x : {460, 500, 540}) {
        // The tile repeats every W pixels, and x selects the slow index while y runs along it.
        // With W = 64, pixel (460, 500) becomes 12 and 52, giving byte (12 * 64 + 52) * 4 = 3280.
        // The last modulo keeps the offset within the byte array.
        const size_t o = ((static_cast<size_t>(x % W) * W + 500 % W) * 4) % canvas->patternBrushBytes.size();
        const uint8_t* t = &canvas->patternBrushBytes[o];
        EXPECT_EQ(canvas->pixelAt(x, 500), (Color32{t[0], t[1], t[2], t[3]})) << x;
    }
}

// The eraser is an ordinary brush loaded with the clear colour, so erased pixels are compared with
// clearColor rather than just tested for alpha 0.
TEST_F(ColoringScene, EraserPaintsTheClearColourWide) {
    enterWithRing();
    tap(std::string(kTools) + "Bucket");
    tapPixel(500, 500);
    tap(std::string(kTools) + "Eraser");
    EXPECT_EQ(canvas->paintColor, canvas->clearColor);
    EXPECT_EQ(canvas->brushSize, 25);
    stroke({420, 500}, {560, 500}, 10);
    EXPECT_EQ(canvas->pixelAt(500, 500), canvas->clearColor);
    // 20 pixels off the stroke's line: within the eraser's 25, but out of reach of the pencil's
    // 10.
    EXPECT_EQ(canvas->pixelAt(500, 520), canvas->clearColor);
}

TEST_F(ColoringScene, ALockedToolCostsFiveCoinsOrStaysLocked) {
    enterWithRing();
    Object* glitter = at(std::string(kTools) + "Glitter");
    // The tool's first child is its lock, shown for as long as the tool has not been bought.
    ASSERT_TRUE(glitter->child(0)->activeSelf());
    // One coin short: the tap must neither take coins, nor remove the lock, nor change the
    // selected tool.
    Prefs::setInt("Coins", 4);
    tap(glitter);
    EXPECT_EQ(manager->brushIdentifier, 0);
    EXPECT_TRUE(glitter->child(0)->activeSelf());
    EXPECT_EQ(Prefs::getInt("Coins", 0), 4);
    Prefs::setInt("Coins", 7);
    // One tap both buys and selects: 7 - 5 leaves 2 coins, the lock goes, and the highlight moves
    // here from the pencil.
    tap(glitter);
    EXPECT_EQ(manager->brushIdentifier, 2);
    EXPECT_FALSE(glitter->child(0)->activeSelf());
    EXPECT_EQ(Prefs::getInt("Coins", 0), 2);
    EXPECT_EQ(manager->AvailableCoins->text, "2");
    EXPECT_TRUE(canvas->useGlitterPattern);
    EXPECT_FLOAT_EQ(glitter->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(at(std::string(kTools) + "Pencil")->localScale().x, 1.f);
}

// What is bought with coins is kept: the tool stays open on later visits and costs nothing again.
// The glitter brush and the glitter fill are one purchase, bought from either.
TEST_F(ColoringScene, ABoughtToolStaysOpenOnLaterVisitsWithItsFill) {
    for (const bool fromTheFill : {false, true}) {
        SCOPED_TRACE(fromTheFill ? "bought from the fill menu" : "bought from the tool bar");
        std::filesystem::remove_all(m_dir);
        Prefs::close();
        Prefs::open(m_dir.string());
        tutorialsDone();
        Prefs::setInt("Coins", 7);
        enter();
        Object* brush = at(std::string(kTools) + "Glitter");
        Object* fill = at("Canvas/Bottom/FillTypes/Glitter");
        ASSERT_TRUE(brush->child(0)->activeSelf());
        ASSERT_TRUE(fill->child(0)->activeSelf());
        if (fromTheFill) {
            tap(std::string(kTools) + "Bucket");
            run(0.3);
            tap(fill);
            EXPECT_EQ(manager->selectedBucket, 2);
            EXPECT_TRUE(canvas->useGlitterPattern);
        } else {
            tap(brush);
            EXPECT_EQ(manager->brushIdentifier, 2);
        }
        EXPECT_EQ(Prefs::getInt("Coins", 0), 2);
        EXPECT_EQ(Prefs::getInt("ColoringTool2", 0), 1);
        EXPECT_FALSE(brush->child(0)->activeSelf());
        EXPECT_FALSE(fill->child(0)->activeSelf());

        ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
        run(0.2);
        enter();
        brush = at(std::string(kTools) + "Glitter");
        fill = at("Canvas/Bottom/FillTypes/Glitter");
        EXPECT_FALSE(brush->child(0)->activeSelf()) << "locked again on the next visit";
        EXPECT_FALSE(fill->child(0)->activeSelf());
        tap(brush);
        EXPECT_EQ(manager->brushIdentifier, 2);
        EXPECT_TRUE(canvas->useGlitterPattern);
        EXPECT_EQ(Prefs::getInt("Coins", 0), 2) << "paid twice";
    }
}

// The glitter fill is locked with the glitter brush: the bucket starts plain, and with too few
// coins a tap on the glitter fill changes nothing and leaves the menu open.
TEST_F(ColoringScene, TheGlitterFillIsLockedWithTheGlitterBrush) {
    enterWithRing();
    Prefs::setInt("Coins", 4);
    EXPECT_EQ(manager->selectedBucket, 0);
    tap(std::string(kTools) + "Bucket");
    run(0.3);
    EXPECT_FALSE(canvas->useGlitterPattern);
    tap("Canvas/Bottom/FillTypes/Glitter");
    run(0.3);
    EXPECT_EQ(manager->selectedBucket, 0);
    EXPECT_FALSE(canvas->useGlitterPattern);
    EXPECT_EQ(at("Canvas/Bottom/FillTypes")->localScale().y, 1.f);
    EXPECT_EQ(Prefs::getInt("Coins", 0), 4);
    tapPixel(500, 500);
    EXPECT_EQ(canvas->pixelAt(500, 500), swatchBytes(swatch(1)));  // a plain fill
}

// The fill menu marks the active fill, as the tool bar marks its tool.
TEST_F(ColoringScene, TheFillMenuMarksTheActiveFill) {
    enterWithRing();
    auto marked = [&] {
        std::string out;
        for (const char* name : {"Plain", "Crayon", "Glitter"}) {
            Object* b = at(std::string("Canvas/Bottom/FillTypes/") + name);
            const bool ring = b->child(1)->activeSelf();
            EXPECT_EQ(ring, b->localScale().x > 1.f) << name;
            if (ring) out += (out.empty() ? "" : "+") + std::string(name);
        }
        return out;
    };
    EXPECT_EQ(marked(), "Plain");
    tap(std::string(kTools) + "Bucket");
    run(0.3);
    EXPECT_EQ(marked(), "Plain");
    tap("Canvas/Bottom/FillTypes/Crayon");
    EXPECT_EQ(marked(), "Crayon");
    run(0.3);
    tap(std::string(kTools) + "Bucket");
    run(0.3);
    EXPECT_EQ(marked(), "Crayon");
}

TEST_F(ColoringScene, TheFillMenuStaysOpenForTheBucketAndClosesForOtherTools) {
    enterWithRing();
    Object* menu = at("Canvas/Bottom/FillTypes");
    tap(std::string(kTools) + "Bucket");
    run(0.3);
    EXPECT_EQ(menu->localScale().y, 1.f);
    tap("Canvas/Bottom/FillTypes/Crayon");
    EXPECT_EQ(manager->selectedBucket, 1);
    EXPECT_TRUE(canvas->useCrayonPattern);
    run(0.3);
    EXPECT_EQ(menu->localScale().y, 0.f);  // a texture chosen, the menu folds off the picture
    tap(std::string(kTools) + "Bucket");
    run(0.3);
    EXPECT_EQ(menu->localScale().y, 1.f);
    EXPECT_TRUE(canvas->useCrayonPattern);  // the bucket remembers its texture
    tap(std::string(kTools) + "Pencil");
    run(0.3);
    EXPECT_EQ(menu->localScale().y, 0.f);
}

TEST_F(ColoringScene, TheColourTutorialRunsOnceAndLeadsToTheColourPanel) {
    // Only the first tutorial is marked as done, so enter() finds no panel to close and the first
    // swatch tap starts the colour tip.
    Prefs::setInt("tutorial", 1);
    enter();
    tap(swatch(3));
    EXPECT_TRUE(at("Canvas/ColorTutorial")->activeSelf());
    EXPECT_TRUE(at("Canvas/Hand")->activeSelf());
    EXPECT_FALSE(swatch(5)->get<Button>()->interactable);
    // While the tip is up the other swatches are not interactable, so the choice stays on 3 and
    // the player is led to tap the same swatch again.
    tap(swatch(5));  // blocked
    EXPECT_EQ(manager->colorIdentifier, 3);
    tap(swatch(3));
    EXPECT_FALSE(at("Canvas/ColorTutorial")->activeSelf());
    EXPECT_TRUE(at("Canvas/ColorShade")->activeSelf());
    EXPECT_EQ(Prefs::getInt("color_tutorial", 0), 1);
    EXPECT_TRUE(swatch(5)->get<Button>()->interactable);
    tap("Canvas/ColorShade/ColorPanel/Cancel");
    // With the tip stored as seen, a tap on a swatch not yet chosen just selects it and opens
    // neither the tip nor the panel.
    tap(swatch(5));
    EXPECT_FALSE(at("Canvas/ColorTutorial")->activeSelf());
    EXPECT_FALSE(at("Canvas/ColorShade")->activeSelf());
}

TEST_F(ColoringScene, APlayerColourIsStoredAndComesBackAndResetStoresTheDefault) {
    tutorialsDone();
    enter();
    // Taken before the player's colour replaces it; the reset at the end must lead back to exactly
    // this value.
    const Color original = swatch(4)->get<Image>()->color;
    tap(swatch(4));
    tap(swatch(4));  // the chosen swatch again: the colour panel
    ASSERT_TRUE(at("Canvas/ColorShade")->activeSelf());
    run(0.3);
    Object* picker = at("Canvas/ColorShade/ColorPanel/Picker");
    Vec3 c[4];
    picker->ensureRect().worldCorners(c);
    // Corners 0 and 2 are opposite, so the tap lands halfway along both axes, the same (0.5, 0.5)
    // that is handed to colorAt below. The expected colour therefore comes from the picker's own
    // mapping.
    tapAt({c[0].x + (c[2].x - c[0].x) * 0.5f, c[0].y + (c[2].y - c[0].y) * 0.5f});  // cyan, full strength
    const Color picked = ColorPicker::colorAt(0.5f, 0.5f);
    EXPECT_EQ(manager->currentColor->color, picked);
    tap("Canvas/ColorShade/ColorPanel/Ok");
    EXPECT_FALSE(at("Canvas/ColorShade")->activeSelf());
    EXPECT_EQ(swatch(4)->get<Image>()->color, picked);
    EXPECT_EQ(Prefs::getString("UserColor4", ""), ColoringManager::colorText(picked));
    // The stored text is red, green and blue separated by commas, without alpha. Spelling it out
    // pins the format, which earlier saves depend on.
    EXPECT_EQ(Prefs::getString("UserColor4", ""), "0,1,1");
    EXPECT_EQ(canvas->paintColor, ColoringManager::toBytes(picked));
    EXPECT_EQ(canvas->drawMode, 0);  // back to the highlighted pencil
    EXPECT_TRUE(canvas->enableTouch);

    // The next visit shows the player's colour; the panel's reset stores the scene's own.
    ASSERT_TRUE(SceneManager::loadSceneNow("Coloring"));
    run(1.2);
    // The reloaded scene has its own manager, so the pointer must be fetched again before use. The
    // canvas pointer is not refreshed here, and the rest of this test does not touch it.
    manager = ColoringManager::instance.get();
    EXPECT_EQ(swatch(4)->get<Image>()->color, picked);
    tap(swatch(4));
    tap(swatch(4));
    // The panel's comparison colour is the scene's own, even though the swatch now shows the
    // stored cyan.
    EXPECT_EQ(manager->perviousColor->color, original);
    tap("Canvas/ColorShade/ColorPanel/Reset");
    EXPECT_EQ(swatch(4)->get<Image>()->color, original);
    Color stored;
    ASSERT_TRUE(ColoringManager::parseColorText(Prefs::getString("UserColor4", ""), stored));
    // Compared as bytes because writing a colour as text and reading it back may lose the last
    // digits of a float.
    EXPECT_EQ(ColoringManager::toBytes(stored), ColoringManager::toBytes(original));
}

TEST_F(ColoringScene, TheRandomSwatchNeverPaintsTheSameSwatchTwiceInARow) {
    enterWithRing();
    tap(std::string(kTools) + "Pencil");
    tap(swatch(0));
    EXPECT_FLOAT_EQ(swatch(0)->localScale().x, 0.75f);
    tap(swatch(0));  // chosen again: no colour panel for the random swatch
    EXPECT_FALSE(at("Canvas/ColorShade")->activeSelf());
    // No swatch has the index -1, so the first stroke always passes the comparison.
    int previous = -1;
    for (int i = 0; i < 12; ++i) {
        // Each stroke starts 30 pixels to the right of the last, from x = 300 up to 630. The
        // colour is chosen anew for each stroke, and previousRandIndex is read once the stroke is
        // over.
        stroke({300.f + 30 * i, 500}, {310.f + 30 * i, 520}, 4);
        EXPECT_NE(canvas->previousRandIndex, previous);
        EXPECT_EQ(canvas->paintColor, swatchBytes(swatch(canvas->previousRandIndex)));
        previous = canvas->previousRandIndex;
    }
}

TEST_F(ColoringScene, BadStoredColourKeepsTheScenesColour) {
    tutorialsDone();
    // Both values have to be stored before enter(), as the swatches take their colours while the
    // scene starts. "red" is not three numbers, so swatch 2 keeps the scene's colour and the log
    // names the key.
    Prefs::setString("UserColor2", "red");
    Prefs::setString("UserColor3", "0.5,0.25,1");
    enter();
    EXPECT_EQ(swatch(2)->get<Image>()->color, Color::hex("#E0596A"));
    // 0.5 and 0.25 have exact binary forms, so this can be an exact comparison; alpha is filled in
    // as 1 because the text holds none.
    EXPECT_EQ(swatch(3)->get<Image>()->color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_TRUE(Log::contains("UserColor2"));
}

TEST_F(ColoringScene, ZoomModeStopsPaintingAndLetsOneFingerMoveThePicture) {
    enterWithRing();
    tap(std::string(kTools) + "Pencil");
    tap("Canvas/TopIcons/Zoom");
    EXPECT_TRUE(GlobalValues::canMove);
    EXPECT_FALSE(canvas->enableTouch);
    // No tool paints in zoom mode, so the pencil drops to normal size, then regains its highlight
    // when the mode ends.
    EXPECT_FLOAT_EQ(at(std::string(kTools) + "Pencil")->localScale().x, 1.f);
    stroke({300, 500}, {400, 500});
    EXPECT_EQ(canvas->pixelAt(350, 500).a, 0);
    tap("Canvas/TopIcons/Zoom");
    EXPECT_FALSE(GlobalValues::canMove);
    EXPECT_TRUE(canvas->enableTouch);
    EXPECT_FLOAT_EQ(at(std::string(kTools) + "Pencil")->localScale().x, 1.2f);
    // screenOf goes through the camera on each call, so these picture pixels are still the ones
    // under the finger if the earlier drag moved the view.
    stroke({300, 500}, {400, 500});
    EXPECT_EQ(canvas->pixelAt(350, 500), canvas->paintColor);
}

TEST_F(ColoringScene, APanelRestoresTheZoomModeItFound) {
    enterWithRing();
    tap("Canvas/TopIcons/Zoom");
    tap("Canvas/TopIcons/Clear");
    // The panel suspends moving while it is open. Its No must bring back zoom mode, with painting
    // still off, rather than simply turn painting on.
    EXPECT_FALSE(GlobalValues::canMove);
    tap("Canvas/ConfirmShade/ConfirmPanel/No");
    EXPECT_TRUE(GlobalValues::canMove);
    EXPECT_FALSE(canvas->enableTouch);
}

TEST_F(ColoringScene, ShareHandsTheFinishedPictureToTheShareSheet) {
    enterWithRing();
    plainBucket();
    tapPixel(500, 500);
    tap("Canvas/TopIcons/Share");
    // Leaves time for the picture to be written before the file is looked for.
    run(0.3);
    const auto file = m_dir / "screenshot.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    auto shared = Texture::loadPng(file.string());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->width(), 1000);
    EXPECT_EQ(shared->getPixel(500, 500), swatchBytes(swatch(1)));  // the colour
    // Exactly 200 from the centre, the middle of the ink, in the colour ringOutline draws with.
    // The three samples cover the layers in turn: paint, outline and the bare paper behind
    // transparent pixels.
    EXPECT_EQ(shared->getPixel(500, 700), (Color32{59, 51, 85, 255}));  // the outline over it
    EXPECT_EQ(shared->getPixel(50, 50), (Color32{255, 255, 255, 255}));  // white paper
}

TEST_F(ColoringScene, TheBackKeyAsksBeforeLeaving) {
    enterWithRing();
    Input::pushKey("back");
    step();
    EXPECT_TRUE(at("Canvas/LeaveShade")->activeSelf());
    Input::pushKey("back");
    step();
    EXPECT_FALSE(at("Canvas/LeaveShade")->activeSelf());
    EXPECT_EQ(SceneManager::activeSceneName(), "Coloring");
}

// The back key closes whichever panel is open; only with none open does it ask before leaving.
TEST_F(ColoringScene, TheBackKeyClosesTheOpenPanelFirst) {
    struct Case {
        const char* open;   // an object to tap that opens the panel ("" = the first-time tutorial)
        const char* panel;  // the panel the back key closes
    };
    // The empty path stands for a panel that opens by itself. The share panel's path has no Canvas
    // in front, as it is not a child of the scene's canvas.
    const Case cases[] = {{"", "Canvas/Tutorial"},
                          {"Canvas/TopIcons/Clear", "Canvas/ConfirmShade"},
                          {"Canvas/Bottom/Palette/Colors/Swatch 1", "Canvas/ColorShade"},
                          {"Canvas/TopIcons/Share", "SharePanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Preferences outlast a reload, so each case sets them again: 0 lets the tutorial open by
        // itself, 1 keeps it out of the other cases. The colour tip must be done, or tapping
        // swatch 1 might not lead to the colour panel.
        Prefs::setInt("tutorial", std::string(c.open).empty() ? 0 : 1);
        Prefs::setInt("color_tutorial", 1);
        enter(false);
        if (*c.open) tap(c.open);  // swatch 1 is the chosen one: tapping it opens the colour panel
        run(0.3);                  // the share dialog opens once the picture is written
        ASSERT_NE(at(c.panel), nullptr);
        ASSERT_TRUE(at(c.panel)->activeSelf());
        Input::pushKey("back");
        step();
        EXPECT_FALSE(at(c.panel)->activeSelf());
        // One key press does one thing: it must not close the panel and ask about leaving as well.
        EXPECT_FALSE(at("Canvas/LeaveShade")->activeSelf());
        EXPECT_TRUE(canvas->enableTouch);
        EXPECT_EQ(SceneManager::activeSceneName(), "Coloring");
    }
}

TEST_F(ColoringScene, StayingFromTheColourTipKeepsTheTip) {
    Prefs::setInt("tutorial", 1);
    enter();
    tap(swatch(3));
    ASSERT_TRUE(at("Canvas/ColorTutorial")->activeSelf());
    EXPECT_FALSE(canvas->enableTouch);  // the tip is a panel
    tap("Canvas/Header/Home");
    ASSERT_TRUE(at("Canvas/LeaveShade")->activeSelf());
    EXPECT_FALSE(canvas->enableTouch);
    tap("Canvas/LeaveShade/LeavePanel/No");
    EXPECT_FALSE(at("Canvas/LeaveShade")->activeSelf());
    EXPECT_TRUE(at("Canvas/ColorTutorial")->activeSelf());
    EXPECT_FALSE(canvas->enableTouch);
    tap(swatch(3));
    EXPECT_FALSE(at("Canvas/ColorTutorial")->activeSelf());
    EXPECT_FALSE(canvas->enableTouch);  // the colour panel
    tap("Canvas/ColorShade/ColorPanel/Cancel");
    EXPECT_TRUE(canvas->enableTouch);
}

// Every way into the book's painting state leaves the highlighted tool in charge: the pencil
// paints a line under a drag and floods nothing, the bucket fills on a tap and never on a drag.
TEST_F(ColoringScene, TheHighlightedToolIsTheOneThatPaints) {
    struct Case {
        const char* name;
        const char* tool;    // tapped first ("" = the tool the book opens with)
        const char* panel;   // the colour panel's button tapped before painting ("" = none)
    };
    const Case cases[] = {{"the start", "", ""},
                          {"after the colour panel's OK", "", "Ok"},
                          {"after the colour panel's Reset", "", "Reset"},
                          {"after the colour panel in zoom mode", "", "Zoom"},
                          {"the bucket after the colour panel's OK", "Bucket", "Ok"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads the scene for each case, so paint, tool and zoom mode from the case before
        // cannot affect this one.
        enterWithRing();
        const std::string tool = *c.tool ? c.tool : "Pencil";
        if (*c.tool) tap(std::string(kTools) + tool);
        if (std::string(c.panel) == "Zoom") {
            tap("Canvas/TopIcons/Zoom");
            tap(swatch(1));
            // OK leads back to painting even when the panel was opened from zoom mode, unlike the
            // confirm panel's No, which returns to zoom. The checks below expect a highlighted
            // pencil that paints.
            tap("Canvas/ColorShade/ColorPanel/Ok");
        } else if (*c.panel) {
            tap(swatch(1));  // the chosen swatch again: the colour panel
            tap(std::string("Canvas/ColorShade/ColorPanel/") + c.panel);
        }
        ASSERT_FALSE(at("Canvas/ColorShade")->activeSelf());
        EXPECT_FLOAT_EQ(at(std::string(kTools) + tool)->localScale().x, 1.2f);
        const bool bucket = tool == "Bucket";
        EXPECT_EQ(canvas->drawMode, bucket ? 2 : 0);
        // A drag inside the ring, well away from (500, 620).
        stroke({400, 450}, {600, 450}, 12);
        // 120 from the centre, so inside the ring, and 170 from the stroke's line: only a fill
        // could reach this pixel.
        EXPECT_EQ(canvas->pixelAt(500, 620).a, 0) << "a drag flooded the region";
        EXPECT_EQ(canvas->pixelAt(500, 450).a, bucket ? 0 : 255);
        if (bucket) {
            tapPixel(500, 500);
            EXPECT_NE(canvas->pixelAt(500, 620).a, 0);
        }
        EXPECT_EQ(canvas->pixelAt(100, 100).a, 0);
    }
}

// Wax on colour: the crayon's grain lets the colour under it show instead of scratching down to
// the paper.
TEST_F(ColoringScene, TheCrayonLaysItsWaxOverTheColourUnderIt) {
    enterWithRing();
    plainBucket();
    tap(swatch(5));
    tapPixel(500, 500);
    const Color32 blue = swatchBytes(swatch(5));
    ASSERT_EQ(canvas->pixelAt(450, 500), blue);
    tap(std::string(kTools) + "Crayon");
    ASSERT_TRUE(canvas->useCrayonPattern);
    tap(swatch(1));
    const Color32 red = swatchBytes(swatch(1));
    stroke({400, 500}, {600, 500}, 12);
    int waxed = 0;
    // The band is 11 rows by 181 columns, 1991 pixels, kept 10 short of both ends of the stroke.
    for (int y = 495; y <= 505; ++y)
        for (int x = 410; x <= 590; ++x) {
            const Color32 p = canvas->pixelAt(x, y);
            ASSERT_EQ(p.a, 255) << x << "," << y << ": the paper shows through";
            // Red may be above or below blue in a given channel, hence the min and max. Any mix of
            // the two colours passes, whatever the grain.
            auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
            ASSERT_TRUE(between(p.r, blue.r, red.r) && between(p.g, blue.g, red.g) && between(p.b, blue.b, red.b))
                << x << "," << y;
            waxed += p != blue;
        }
    // Untouched blue would pass the checks above, so just over half of the 1991 pixels must have
    // changed to show that wax was really laid.
    EXPECT_GT(waxed, 1000);
}

// Nothing paints while the colour tip shows, whatever the player taps meanwhile: the tools (each
// of which leaves the zoom mode) and the zoom button. Once the tip is done, painting is back.
TEST_F(ColoringScene, NothingPaintsWhileTheColourTipShows) {
    Prefs::setInt("tutorial", 1);
    enter();
    canvas->setOutline(ringOutline(500, 500, 200, 14));
    plainBucket();
    tap(swatch(3));
    ASSERT_TRUE(at("Canvas/ColorTutorial")->activeSelf());
    tapPixel(500, 500);
    EXPECT_EQ(canvas->pixelAt(500, 500).a, 0) << "the bucket filled under the tip";
    tap(std::string(kTools) + "Bucket");
    tapPixel(500, 500);
    EXPECT_EQ(canvas->pixelAt(500, 500).a, 0) << "the bucket filled after it was picked again";
    tap(std::string(kTools) + "Pencil");
    stroke({200, 900}, {300, 900}, 8);
    EXPECT_EQ(canvas->pixelAt(250, 900).a, 0) << "the pencil painted under the tip";
    tap("Canvas/TopIcons/Zoom");
    tap("Canvas/TopIcons/Zoom");
    stroke({200, 900}, {300, 900}, 8);
    EXPECT_EQ(canvas->pixelAt(250, 900).a, 0) << "the pencil painted after the zoom went off";
    EXPECT_FALSE(manager->checkMark->interactable);
    EXPECT_TRUE(at("Canvas/ColorTutorial")->activeSelf());  // until the swatch is tapped again

    tap(swatch(3));
    ASSERT_TRUE(at("Canvas/ColorShade")->activeSelf());
    tap("Canvas/ColorShade/ColorPanel/Ok");
    stroke({200, 900}, {300, 900}, 8);
    EXPECT_EQ(canvas->pixelAt(250, 900), swatchBytes(swatch(3)));
}

// The tip speaks from beside the swatch the hand points at: its tail just over the swatch, the
// bubble above it and wholly on the screen, near the screen's edge too.
TEST_F(ColoringScene, TheColourTipSpeaksFromBesideItsSwatch) {
    for (const int k : {2, 5}) {
        SCOPED_TRACE(k);
        Prefs::setInt("tutorial", 1);
        Prefs::setInt("color_tutorial", 0);
        enter();
        tap(swatch(k));
        ASSERT_TRUE(at("Canvas/ColorTutorial")->activeSelf());
        Vec3 sw[4], bubble[4], tail[4], screen[4];
        swatch(k)->ensureRect().worldCorners(sw);
        at("Canvas/ColorTutorial/Bubble")->ensureRect().worldCorners(bubble);
        at("Canvas/ColorTutorial/Tail")->ensureRect().worldCorners(tail);
        at("Canvas/ColorTutorial")->ensureRect().worldCorners(screen);
        const float swatchX = (sw[0].x + sw[2].x) / 2;
        EXPECT_NEAR((tail[0].x + tail[2].x) / 2, swatchX, 1.f);
        EXPECT_GE(tail[0].y, sw[2].y - 20) << "the tail reaches into the swatch";
        EXPECT_LT(tail[0].y, sw[2].y + 40) << "the tail stops short of the swatch";
        EXPECT_LT(bubble[0].y, tail[2].y) << "the tail hangs from the bubble";
        EXPECT_GT(bubble[2].y, tail[2].y);
        EXPECT_LT(bubble[0].x, swatchX);
        EXPECT_GT(bubble[2].x, swatchX);
        EXPECT_GE(bubble[0].x, screen[0].x);
        EXPECT_LE(bubble[2].x, screen[2].x);
        tap(swatch(k));  // the tip is done; the colour panel
        tap("Canvas/ColorShade/ColorPanel/Cancel");
    }
}

TEST_F(ColoringScene, DoneLeadsToTheResultScreenAndItsHomeButtonHome) {
    enterWithRing();
    EXPECT_FALSE(manager->checkMark->interactable);
    tap(std::string(kTools) + "Bucket");
    tapPixel(500, 500);
    // The Done mark becomes usable once there is paint, and the run gives it time to settle at
    // full size.
    run(1.1);
    EXPECT_TRUE(manager->checkMark->interactable);
    EXPECT_FLOAT_EQ(manager->checkMark->object().localScale().x, 1.f);
    const int coins = GlobalValues::Coins();
    tap("Canvas/Header/Done");
    // Long enough for the transition to reach the result panel and for the five coins to be paid;
    // the balance was read before Done for that reason.
    run(3.5);
    ASSERT_NE(effect->Panel.get(), nullptr);
    EXPECT_TRUE(effect->Panel->child(1)->activeSelf());
    EXPECT_EQ(GlobalValues::Coins(), coins + 5);
    tap(effect->HomeBtn.get());
    run(0.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(ColoringScene, LeavingKeepsTheWorkInTheDataFolderAndGoesHome) {
    enterWithRing();
    plainBucket();
    tapPixel(500, 500);
    tap("Canvas/Header/Home");
    ASSERT_TRUE(at("Canvas/LeaveShade")->activeSelf());
    tap("Canvas/LeaveShade/LeavePanel/No");
    EXPECT_FALSE(at("Canvas/LeaveShade")->activeSelf());
    EXPECT_EQ(SceneManager::activeSceneName(), "Coloring");
    tap("Canvas/Header/Home");
    tap("Canvas/LeaveShade/LeavePanel/Yes");
    run(0.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    // Leaving stores the path of the saved picture under this key, and the checks below follow
    // that path to the file.
    const std::string saved = Prefs::getString("LastEdited", "");
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(std::filesystem::exists(saved));
    const auto rel = std::filesystem::relative(saved, m_dir);
    EXPECT_FALSE(rel.empty());
    // A file outside the folder would have a relative path starting with "..", while one inside
    // starts with its own folder or file name.
    EXPECT_NE(rel.string().substr(0, 2), "..");  // inside the player's data folder
    auto back = Texture::loadPng(saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixel(500, 500).a, 255);
}

TEST_F(ColoringScene, SavingToTheGalleryWritesThePictureAndSaysSo) {
    enterWithRing();
    tap("Canvas/TopIcons/Save");
    // configFor() makes m_dir the engine's data folder, so the gallery lands there and TearDown
    // removes it with the rest.
    const auto gallery = m_dir / "Gallery";
    ASSERT_TRUE(std::filesystem::exists(gallery));
    EXPECT_FALSE(std::filesystem::is_empty(gallery));
    run(0.2);
    // The comparison is exact, including the space at the end of the message.
    EXPECT_EQ(at("Canvas/Toast/Message")->get<Text>()->text, "Saved to Gallery ");
}

}  // namespace
}  // namespace zentle::testing
