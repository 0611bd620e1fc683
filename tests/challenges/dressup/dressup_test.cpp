// The dress-up challenge played with a finger: the hand-over from the make-up controller, the
// category framing and the side panel, items faded onto the figure, the progress bar and the
// tick, coin-locked items.
#include <algorithm>
#include <cmath>

#include "challenges/dressup/dressup.h"
#include "challenges/makeup/makeup_fixture.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/sprite_renderer.h"

using namespace zentle;

namespace {

class DressUpTest : public zentle::testing::MakeUpFixture {
protected:
    Dressup* enterDressUp() {
        EXPECT_TRUE(SceneManager::loadSceneNow("Dress_Up"));
        Dressup* d = Dressup::instance.get();
        EXPECT_NE(d, nullptr);
        run(1.1);
        tap("Canvas/UI/Welcome/Go");
        run(0.6);
        return d;
    }
    static std::string categoryButton(int c) {
        static const char* names[] = {"Dresses", "Tops", "Bottoms", "Hair", "Shoes", "Glasses", "Bracelets", "Necklaces", "Bags", "Scenes"};
        return std::string("Canvas/UI/Category Bar/Inner/Groups/Row ") + (c < 5 ? "1/" : "2/") + names[c];
    }
    static std::string listOf(int c) {
        static const char* names[] = {"Dresses", "Tops", "Bottoms", "Hair", "Shoes", "Glasses", "Bracelets", "Necklaces", "Bags", "Scenes"};
        return std::string("Canvas/UI/Side Panel/Items/") + names[c];
    }
    /// Opens category c and picks its item i; the fades are over afterwards.
    void pick(int c, int i) {
        tap(categoryButton(c));
        run(1.0);
        tap(listOf(c) + "/Item " + std::to_string(i));
        run(1.2);
    }
    /// Bottom and top of the element's rectangle on the canvas.
    static std::pair<float, float> spanY(Object* o) {
        Vec3 c[4];
        o->ensureRect().worldCorners(c);
        return {std::min({c[0].y, c[1].y, c[2].y, c[3].y}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    }
    static std::shared_ptr<Sprite> shown(Object* o) { return o->get<SpriteRenderer>()->sprite; }
    static float alpha(Object* o) { return o->get<SpriteRenderer>()->color.a; }
};

}  // namespace

TEST_F(DressUpTest, TheHandOverUnlocksTheListedItemsAndBringsInTheBar) {
    Dressup* d = enterDressUp();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isLoaded);
    // The list has one entry per item: six zeros cover dresses 0 to 5, and the four under key 8
    // cover bags 0 to 3. Child 0 of an item is its lock.
    EXPECT_EQ(Prefs::getString("0"), "0,0,0,0,0,0");
    EXPECT_EQ(Prefs::getString("8"), "0,0,0,0");
    EXPECT_TRUE(at("Canvas/UI/Category Bar")->activeSelf());
    // Items covered by a lock list are free; an item beyond its list keeps the scene's lock.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(at(listOf(0) + "/Item " + std::to_string(i))->child(0)->activeSelf()) << i;
    EXPECT_TRUE(at(listOf(0) + "/Item 6")->child(0)->activeSelf());
    EXPECT_TRUE(at(listOf(7) + "/Item 5")->child(0)->activeSelf());
    run(2.0);
    EXPECT_NEAR(at("Canvas/UI/Progress")->position().y, at("Canvas/UI/Progress Shown")->position().y, 0.5);
    EXPECT_EQ(at("Canvas/UI/Coins/Pill/Amount")->get<Text>()->text, "25");
}

TEST_F(DressUpTest, EachCategoryFramesTheFigureAndSlidesItsListIn) {
    Dressup* d = enterDressUp();
    struct Case {
        int category;
        float size;
        // A smaller size is a closer view. Going from bracelets to glasses to dresses moves the
        // camera each time, while the last step keeps the framing and changes only the list and
        // the buttons.
        Vec3 pos;
    } cases[] = {{6, 5, {-2.5f, -7, -10}}, {5, 6, {0, -2, -10}}, {0, 15, {0, -12, -10}}, {9, 15, {0, -12, -10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        tap(categoryButton(c.category));
        // Read straight after the tap, before the slide has had its time: the chosen button
        // shrinks without waiting for the panel.
        EXPECT_FLOAT_EQ(at(categoryButton(c.category))->localScale().x, 0.8f);
        run(1.0);
        for (auto& cam : d->makeUpCams) {
            EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3);
            EXPECT_NEAR(cam->object().position().x, c.pos.x, 1e-3);
            EXPECT_NEAR(cam->object().position().y, c.pos.y, 1e-3);
        }
        EXPECT_NEAR(at("Canvas/UI/Side Panel")->position().x, at("Canvas/UI/Side Panel Shown")->position().x, 0.5);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(at(listOf(k))->activeSelf(), k == c.category);
        for (Object* b : d->categoryButtons())
            if (b != at(categoryButton(c.category))) {
                // From the second case on, this also proves that the button chosen before has
                // grown back from 0.8.
                EXPECT_FLOAT_EQ(b->localScale().x, 1);
            }
    }
}

TEST_F(DressUpTest, ATopReplacesTheDressAndBringsBackTheBottom) {
    Dressup* d = enterDressUp();
    pick(0, 2);
    EXPECT_NEAR(d->progress(), 0.2f, 1e-4);
    // Outfit draws the starting clothes itself; its children are the bottom (0), the dress (1) and
    // the top (2).
    Object* outfit = at("Model/Figure/Outfit");
    EXPECT_FLOAT_EQ(alpha(outfit), 0) << "the first dress replaces the starting outfit";
    EXPECT_EQ(shown(outfit->child(1)), Sprite::load("Challages_Res/DressUp/Dresses/2"));
    EXPECT_FLOAT_EQ(alpha(outfit->child(1)), 1);

    pick(1, 3);
    // The dress takes its 0.2 away and the top adds 0.15, so the bar goes down. The bottom that
    // comes back by itself adds nothing, since nobody picked it.
    EXPECT_NEAR(d->progress(), 0.15f, 1e-4);
    EXPECT_EQ(d->selected_dress, -1);
    EXPECT_FLOAT_EQ(alpha(outfit->child(1)), 0);
    EXPECT_EQ(shown(outfit->child(2)), Sprite::load("Challages_Res/DressUp/Tops/3"));
    EXPECT_FLOAT_EQ(alpha(outfit->child(2)), 1);
    EXPECT_FLOAT_EQ(alpha(outfit->child(0)), 1) << "the bottom comes back with the top";
    EXPECT_EQ(shown(outfit->child(0)), Sprite::load("Challages_Res/DressUp/Bottoms/0"));
}

TEST_F(DressUpTest, ADressReplacesTopAndBottom) {
    Dressup* d = enterDressUp();
    pick(1, 0);
    pick(2, 1);
    // The top and the bottom bring 0.15 each. The dress then takes both away and adds its own 0.2.
    EXPECT_NEAR(d->progress(), 0.3f, 1e-4);
    pick(0, 4);
    EXPECT_NEAR(d->progress(), 0.2f, 1e-4);
    // -1 means that nothing is chosen in that category.
    EXPECT_EQ(d->selected_top, -1);
    EXPECT_EQ(d->selected_bottom, -1);
    Object* outfit = at("Model/Figure/Outfit");
    EXPECT_FLOAT_EQ(alpha(outfit->child(0)), 0);
    EXPECT_FLOAT_EQ(alpha(outfit->child(2)), 0);
    EXPECT_FLOAT_EQ(alpha(outfit->child(1)), 1);
}

TEST_F(DressUpTest, TheSameItemAgainLeavesTheBarWhereItWas) {
    Dressup* d = enterDressUp();
    pick(3, 1);
    const float once = d->progress();
    pick(3, 1);
    EXPECT_NEAR(d->progress(), once, 1e-4);
    EXPECT_EQ(shown(at("Model/Figure/Hair")), Sprite::load("Challages_Res/DressUp/Hairs/1"));
    EXPECT_FLOAT_EQ(alpha(at("Model/Figure/Hair")), 1);
    // After the fade the picture is on Hair itself and the child is clear again, so the same hair
    // is not drawn twice.
    EXPECT_FLOAT_EQ(alpha(at("Model/Figure/Hair/Incoming")), 0);
}

TEST_F(DressUpTest, AListIgnoresTapsUntilItsFadeEnds) {
    Dressup* d = enterDressUp();
    tap(categoryButton(8));
    run(1.0);
    tap(listOf(8) + "/Item 0");
    run(0.3);
    // 0.3 seconds is well inside the fade. Item 2 is blocked although item 0 was the one picked,
    // and the choice of item 0 is already recorded while its picture is still fading in.
    EXPECT_FALSE(at(listOf(8) + "/Item 2")->get<Button>()->interactable);
    EXPECT_FLOAT_EQ(at(listOf(8) + "/Item 0")->localScale().x, Dressup::SCALE_SELECTED);
    tap(listOf(8) + "/Item 2");
    EXPECT_EQ(d->selected_bags, 0);
    run(1.0);
    EXPECT_TRUE(at(listOf(8) + "/Item 2")->get<Button>()->interactable);
    tap(listOf(8) + "/Item 2");
    EXPECT_EQ(d->selected_bags, 2);
}

TEST_F(DressUpTest, AListPickedFromWhileAnotherFadesIsFreedAsWellAsTheOther) {
    Dressup* d = enterDressUp();
    tap(categoryButton(3));
    run(1.0);
    tap(listOf(3) + "/Item 1");
    // Straight on to the shoes, picked while the hair is still fading.
    tap(categoryButton(4));
    run(0.7);
    tap(listOf(4) + "/Item 2");
    ASSERT_EQ(d->selected_shoe, 2);
    run(1.5);
    // Two lists are blocked at the same time here and both must be freed. Remembering only the
    // latest one would leave the hair buttons dead.
    for (int c : {3, 4})
        for (Object* item : at(listOf(c))->children()) {
            SCOPED_TRACE(item->path());
            EXPECT_TRUE(item->get<Button>()->interactable);
        }
}

TEST_F(DressUpTest, ALockedItemCostsFiveCoins) {
    Dressup* d = enterDressUp();
    // One coin short of the price: the tap must change neither the choice, nor the lock, nor the
    // coins.
    GlobalValues::Coins(4);
    pick(0, 6);
    EXPECT_EQ(d->selected_dress, -1);
    EXPECT_TRUE(at(listOf(0) + "/Item 6")->child(0)->activeSelf());
    EXPECT_EQ(GlobalValues::Coins(), 4);

    GlobalValues::Coins(5);
    // The dress list is still open from the first try, so the item can be tapped directly.
    tap(listOf(0) + "/Item 6");
    run(1.2);
    EXPECT_EQ(d->selected_dress, 6);
    EXPECT_FALSE(at(listOf(0) + "/Item 6")->child(0)->activeSelf());
    EXPECT_EQ(GlobalValues::Coins(), 0);
    EXPECT_EQ(at("Canvas/UI/Coins/Pill/Amount")->get<Text>()->text, "0");
}

TEST_F(DressUpTest, AFullBarPopsTheTickWhichShowsTheResult) {
    Dressup* d = enterDressUp();
    ASSERT_NE(MakeUp::instance.get(), nullptr);
    Object* tick = at("Canvas/UI/Tick");
    // The dress brings 0.2 and the hair, shoes and glasses 0.6 between them, which leaves the bar
    // short of full and the tick at scale 0.
    for (auto [c, i] : {std::pair{0, 0}, {3, 1}, {4, 2}, {5, 0}}) pick(c, i);
    EXPECT_NEAR(d->progress(), 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(tick->localScale().x, 0);
    pick(8, 1);
    pick(9, 1);  // past full: the bar stops at 1
    run(1.5);
    EXPECT_FLOAT_EQ(d->progress(), 1);
    EXPECT_NEAR(tick->localScale().x, 1, 1e-3);
    tap(tick);
    run(3.0);
    EXPECT_TRUE(effect->Panel->child(1)->activeSelf());
    EXPECT_EQ(effect->LevelObj->child(0)->get<Text>()->text, "Level Complete");
}

TEST_F(DressUpTest, EveryChangeButTheBackgroundAsksTheLipsToMove) {
    enterDressUp();
    MakeUp* mu = MakeUp::instance.get();
    ASSERT_NE(mu, nullptr);
    pick(6, 0);
    EXPECT_EQ(mu->canLipsAnimat, 1);
    pick(9, 2);
    // The bracelet has counted once. A background that counted too would make this 2 and bring the
    // lips closer to their next move.
    EXPECT_EQ(mu->canLipsAnimat, 1);
    EXPECT_EQ(at("Backdrop")->get<SpriteRenderer>()->sprite, Sprite::load("Challages_Res/DressUp/Backgrounds/2"));
}

TEST_F(DressUpTest, WithoutThePixelArtGameTheOutfitStays) {
    Dressup* d = enterDressUp();
    pick(6, 0);
    d->PixleArt();
    run(0.7);
    EXPECT_EQ(SceneManager::activeSceneName(), "Dress_Up");
    // 0 is a real item, unlike -1, so this shows that the bracelet is still chosen after the call.
    EXPECT_EQ(d->selected_bracelate, 0);
}

// Back closes what is open, topmost first — the intro card, then the side panel — and with
// nothing open it asks; only Leave leaves.
TEST_F(DressUpTest, BackClosesTheTopmostPanelThenAsksBeforeLeaving) {
    EXPECT_TRUE(SceneManager::loadSceneNow("Dress_Up"));
    Dressup* d = Dressup::instance.get();
    ASSERT_NE(d, nullptr);
    run(1.1);
    Object* question = at("Canvas/Leave Panel");
    auto back = [&] {
        Input::pushKey("back");
        run(0.8);
        EXPECT_EQ(SceneManager::activeSceneName(), "Dress_Up");
    };
    back();  // the intro
    EXPECT_FLOAT_EQ(at("Canvas/UI/Welcome")->localScale().x, 0);
    EXPECT_FLOAT_EQ(question->localScale().x, 0);

    pick(5, 1);  // the glasses, framed close
    const float hiddenX = d->sidePanelPos.x;
    back();  // the side panel, and the whole figure in view again
    EXPECT_NEAR(at("Canvas/UI/Side Panel")->position().x, hiddenX, 0.5);
    for (auto& cam : d->makeUpCams) {
        EXPECT_NEAR(cam->orthographicSize, 15, 1e-3);
        EXPECT_NEAR(cam->object().position().y, -12, 1e-3);
    }
    for (Object* b : d->categoryButtons()) EXPECT_FLOAT_EQ(b->localScale().x, 1);
    EXPECT_EQ(d->selected_glassez, 1) << "the outfit stays";

    // Back while a category is still sliding in keeps its list out.
    tap(categoryButton(0));
    run(0.1);
    back();
    run(1.0);
    EXPECT_NEAR(at("Canvas/UI/Side Panel")->position().x, hiddenX, 0.5);
    EXPECT_NEAR(d->makeUpCams[0]->orthographicSize, 15, 1e-3);

    back();  // nothing open: the question
    EXPECT_NEAR(question->localScale().x, 1, 0.1);
    EXPECT_EQ(at("Canvas/Leave Panel/Card/Title")->get<Text>()->text, "Leave the dress-up?");
    back();  // a second back answers Stay
    EXPECT_FLOAT_EQ(question->localScale().x, 0);
    back();
    tap("Canvas/Leave Panel/Card/Stay");
    run(0.5);
    EXPECT_FLOAT_EQ(question->localScale().x, 0);
    back();
    tap("Canvas/Leave Panel/Card/Leave");
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

// Back at any frame of a category's coming in keeps its list out, the frame the cameras arrive
// included: the list is not called in after it was sent away.
TEST_F(DressUpTest, BackAtAnyFrameOfACategoryComingInKeepsItsListOut) {
    Dressup* d = enterDressUp();
    ASSERT_NE(d, nullptr);
    const float hiddenX = at("Canvas/UI/Side Panel")->position().x;
    for (int frames = 1; frames <= 45; ++frames) {
        SCOPED_TRACE(frames);
        tap(categoryButton(1));
        for (int f = 1; f < frames; ++f) engine.step(1.0 / 60);
        Input::pushKey("back");
        run(1.5);
        EXPECT_FALSE(d->sidePanelOpen());
        EXPECT_NEAR(at("Canvas/UI/Side Panel")->position().x, hiddenX, 0.5);
        EXPECT_NEAR(d->makeUpCams[0]->orthographicSize, 15, 1e-3);
        EXPECT_FLOAT_EQ(at("Canvas/Leave Panel")->localScale().x, 0) << "back only closed the list";
    }
}

// The leave question covers the scene from the frame back opens it: a quick tap on a category
// right after back does not open a list under the question.
TEST_F(DressUpTest, NoTapReachesTheSceneUnderTheLeaveQuestion) {
    Dressup* d = enterDressUp();
    ASSERT_NE(d, nullptr);
    const float hiddenX = at("Canvas/UI/Side Panel")->position().x;
    Object* question = at("Canvas/Leave Panel");
    for (int frames : {1, 2, 4, 6, 9}) {
        SCOPED_TRACE(frames);
        Input::pushKey("back");
        for (int f = 0; f < frames; ++f) engine.step(1.0 / 60);
        tap(categoryButton(1));
        run(1.0);
        EXPECT_FALSE(d->sidePanelOpen());
        EXPECT_NEAR(at("Canvas/UI/Side Panel")->position().x, hiddenX, 0.5);
        EXPECT_NEAR(question->localScale().x, 1, 0.05);
        tap("Canvas/Leave Panel/Card/Stay");
        run(0.6);
        EXPECT_FLOAT_EQ(question->localScale().x, 0);
    }
}

// A purchase outlives the scene: the next visit finds the item open and takes no coins for it;
// the lock lists keep their own format beside it.
TEST_F(DressUpTest, ABoughtItemStaysOpenOnEveryLaterVisit) {
    Dressup* d = enterDressUp();
    GlobalValues::Coins(11);
    pick(0, 6);     // the seventh dress, beyond its lock list
    pick(7, 5);     // the sixth necklace
    EXPECT_EQ(GlobalValues::Coins(), 1);
    EXPECT_EQ(Prefs::getString(Dressup::boughtKey(0)), "6");
    EXPECT_EQ(Prefs::getString(Dressup::boughtKey(7)), "5");
    (void)d;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        d = enterDressUp();
        EXPECT_EQ(Prefs::getString("0"), "0,0,0,0,0,0");
        EXPECT_FALSE(at(listOf(0) + "/Item 6")->child(0)->activeSelf());
        EXPECT_FALSE(at(listOf(7) + "/Item 5")->child(0)->activeSelf());
        pick(0, 6);
        EXPECT_EQ(d->selected_dress, 6);
        EXPECT_EQ(GlobalValues::Coins(), 1) << "bought once, free ever after";
    }
    // Stored text that does not read as item numbers opens nothing and breaks nothing.
    Prefs::setString(Dressup::boughtKey(0), ",x,-1,77");
    Prefs::setString(Dressup::boughtKey(7), "");
    enterDressUp();
    EXPECT_TRUE(at(listOf(0) + "/Item 6")->child(0)->activeSelf());
    EXPECT_TRUE(at(listOf(7) + "/Item 5")->child(0)->activeSelf());
}

TEST_F(DressUpTest, ALockedItemWithTooFewCoinsShakesTheCounterAndSaysWhatIsMissing) {
    Dressup* d = enterDressUp();
    Object* counter = at("Canvas/UI/Coins");
    const Vec3 home = counter->localPosition();
    for (auto [coins, line] : {std::pair{0, "You need 5 more coins for this item."}, {4, "You need 1 more coin for this item."}}) {
        GlobalValues::Coins(coins);
        pick(0, 6);
        EXPECT_EQ(d->selected_dress, -1);
        EXPECT_EQ(at("Canvas/Toast/Message")->get<Text>()->text, line);
        tap(listOf(0) + "/Item 6");
        run(0.1);
        EXPECT_GT(std::abs(counter->localPosition().x - home.x), 1) << "the counter shakes";
        run(1.0);
        EXPECT_EQ(counter->localPosition(), home) << "and comes back to its place";
        EXPECT_EQ(GlobalValues::Coins(), coins);
    }
    EXPECT_EQ(Prefs::getString(Dressup::boughtKey(0)), "");
}

// The toast about missing coins comes while a list is open: it leaves the list, the item just
// tapped included, and the progress bar in sight.
TEST_F(DressUpTest, TheTooFewCoinsToastCoversNeitherTheListNorTheBar) {
    enterDressUp();
    GlobalValues::Coins(4);
    pick(0, 6);
    Object* toast = at("Canvas/Toast");
    ASSERT_GT(toast->get<CanvasGroup>()->alpha, 0.5f) << "the toast shows";
    auto box = [](Object* o) {
        Vec3 c[4];
        o->ensureRect().worldCorners(c);
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const Rect t = box(toast);
    EXPECT_FALSE(overlap(t, box(at("Canvas/UI/Side Panel")))) << "over the open list";
    EXPECT_FALSE(overlap(t, box(at("Canvas/UI/Progress")))) << "over the progress bar";
    EXPECT_GE(t.x, 0);
    EXPECT_EQ(at("Canvas/Toast/Message")->get<Text>()->text, "You need 1 more coin for this item.");
}

// The pressed category shrinks, as every pressed button does, but its label keeps its size.
TEST_F(DressUpTest, ThePressedCategoryKeepsAReadableLabel) {
    enterDressUp();
    for (int c : {5, 0}) {
        pick(c, 0);
        Object* pressed = at(categoryButton(c));
        EXPECT_FLOAT_EQ(pressed->localScale().x, 0.8f);
        EXPECT_NEAR(at(categoryButton(c) + "/Label")->lossyScale().x, at(categoryButton(3) + "/Label")->lossyScale().x, 1e-4);
    }
    EXPECT_FLOAT_EQ(at(categoryButton(5))->localScale().x, 1);
}

// Each framing shows its part of the figure in the free screen between the top buttons, the
// progress bar above the category bar and the side panel: the face in the middle of the head's
// close view, the bracelet's wrist in the hand's, the whole figure in the full view.
TEST_F(DressUpTest, EachFramingShowsItsPartInTheFreeScreen) {
    Dressup* d = enterDressUp();
    Camera* cam = d->makeUpCams[0].get();
    auto screenY = [&](Object* o) { return cam->worldToScreenPoint(o->position()).y; };
    auto screenX = [&](Object* o) { return cam->worldToScreenPoint(o->position()).x; };
    const float top = spanY(at("Canvas/UI/Coins")).first;             // below the top buttons
    const float bottom = spanY(at("Canvas/UI/Progress Shown")).second + 40;  // above the progress bar
    ASSERT_GT(top, bottom);
    const float middle = (top + bottom) / 2, band = top - bottom;

    pick(5, 0);
    Object* glasses = at("Model/Figure/Glasses");
    EXPECT_NEAR(screenY(glasses), middle, band * 0.15) << "the face, in the middle of the head's view";
    EXPECT_NEAR(screenX(glasses), kCanvasWidth / 2.0f, 40);

    pick(6, 0);
    Object* bracelet = at("Model/Figure/Bracelet");
    EXPECT_NEAR(screenY(bracelet), middle, band * 0.2) << "the wrist, in the middle of the hand's view";
    Vec3 panel[4];
    at("Canvas/UI/Side Panel")->ensureRect().worldCorners(panel);
    EXPECT_LT(screenX(bracelet), panel[0].x - 200) << "clear of the side panel";
    EXPECT_GT(screenX(bracelet), 200);

    pick(0, 0);
    auto* body = at("Model/Figure/Body")->get<SpriteRenderer>();
    const Rect b = body->localBounds();
    const Mat4 m = body->object().localToWorld();
    const float head = cam->worldToScreenPoint(m.transformPoint({0, b.y + b.h, 0})).y;
    const float feet = cam->worldToScreenPoint(m.transformPoint({0, b.y, 0})).y;
    EXPECT_LT(head, kCanvasHeight - 60.0f) << "the whole figure shows";
    EXPECT_GT(feet, bottom - 40) << "above the progress bar";
}

// Every item of every list shows whole inside the side panel's view.
TEST_F(DressUpTest, EveryItemOfAListShowsWholeInThePanel) {
    enterDressUp();
    Object* view = at("Canvas/UI/Side Panel/Items");
    for (int c = 0; c < 10; ++c) {
        pick(c, 0);
        const auto box = spanY(view);
        for (Object* item : at(listOf(c))->children()) {
            SCOPED_TRACE(item->path());
            const auto r = spanY(item);
            EXPECT_GE(r.first, box.first - 0.5f);
            EXPECT_LE(r.second, box.second + 0.5f);
        }
    }
}

// While the intro shows, only its own button takes taps: the category bar under it does not
// frame the figure or slide a list in.
TEST_F(DressUpTest, TheIntroTakesEveryTapUntilItsButtonIsPressed) {
    EXPECT_TRUE(SceneManager::loadSceneNow("Dress_Up"));
    Dressup* d = Dressup::instance.get();
    ASSERT_NE(d, nullptr);
    run(1.1);
    ASSERT_TRUE(at("Canvas/UI/Category Bar")->activeInHierarchy());
    const float panelX = at("Canvas/UI/Side Panel")->position().x;
    for (int c : {5, 0, 9}) {
        SCOPED_TRACE(c);
        tap(categoryButton(c));
        run(1.0);
        EXPECT_FLOAT_EQ(at(categoryButton(c))->localScale().x, 1) << "the button did not take the tap";
        EXPECT_NEAR(d->makeUpCams[0]->orthographicSize, 15, 1e-3);
        EXPECT_NEAR(at("Canvas/UI/Side Panel")->position().x, panelX, 0.5);
    }
    // A tap on the shade beside the card does nothing either; the card's button closes it.
    tap(at("Canvas/UI/Coins"));
    run(0.3);
    tap("Canvas/UI/Welcome/Go");
    run(0.6);
    tap(categoryButton(5));
    run(1.0);
    EXPECT_NEAR(d->makeUpCams[0]->orthographicSize, 6, 1e-3) << "after the intro the bar works";
}

// The result card shows the finished outfit: a square picture of the whole figure, cut from the
// frame just before the card comes in, wherever the camera was framed.
TEST_F(DressUpTest, TheResultCardShowsTheWholeFinishedFigure) {
    // Each pixel of the frame tells where it was taken: red and green the column, blue and green
    // the row.
    Screen::setCaptureHook([] {
        // The picture is half the screen's size in each direction, hence the factors of 2 below.
        // Pixel (300, 700) gets red 300 % 256 = 44, green 1 + 16 * 2 = 33 and blue 700 % 256 =
        // 188.
        auto t = Texture::create(540, 960);
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                t->setPixel(x, y, Color32{(uint8_t)(x % 256), (uint8_t)(x / 256 + 16 * (y / 256)), (uint8_t)(y % 256), 255});
        return t;
    });
    Dressup* d = enterDressUp();
    for (auto [c, i] : {std::pair{0, 2}, {3, 1}, {4, 0}, {5, 0}, {8, 1}}) pick(c, i);
    pick(6, 0);  // the camera is close on the hand when the tick is tapped
    run(1.5);
    tap("Canvas/UI/Tick");
    run(3.0);
    EXPECT_TRUE(at("Canvas/UI")->activeSelf()) << "the buttons come back under the result";
    ASSERT_TRUE(effect->Panel->child(1)->activeSelf());
    for (auto& cam : d->makeUpCams) EXPECT_GE(cam->orthographicSize, 15) << "the whole figure is in view";
    std::shared_ptr<Sprite> picture = effect->emoji->sprite;
    ASSERT_NE(picture, nullptr);
    for (auto& face : effect->emojiImages) EXPECT_NE(picture, face) << "not a face";
    ASSERT_EQ(picture->texture->width(), picture->texture->height());
    // Its middle is the figure's middle on the screen, and it holds the figure from head to feet.
    auto where = [&](int px, int py) {
        // Undoes the hook's coding: 44, 33, 188 gives 44 + 256 * 1 = 300 and 188 + 256 * 2 = 700.
        const Color32 c = picture->texture->getPixel(px, py);
        return Vec2{(float)(c.r + 256 * (c.g % 16)), (float)(c.b + 256 * (c.g / 16))};
    };
    const int n = picture->texture->width();
    const Vec2 mid = where(n / 2, n / 2);
    Camera* cam = Camera::main();
    Object* body = at("Model/Figure/Body");
    const Rect b = body->get<SpriteRenderer>()->localBounds();
    // The marks sit 5 percent in from each end of the body's bounds. They are in screen pixels, so
    // places decoded from the picture are doubled before they are compared with them.
    const Vec3 head = cam->worldToScreenPoint(body->localToWorld().transformPoint({0, b.y + b.h * 0.95f, 0}));
    const Vec3 feet = cam->worldToScreenPoint(body->localToWorld().transformPoint({0, b.y + b.h * 0.05f, 0}));
    EXPECT_NEAR(mid.x * 2, 540, 40);
    const Vec2 low = where(n / 2, 0), high = where(n / 2, n - 1);
    EXPECT_LT(low.y * 2, feet.y) << "the feet are in the picture";
    EXPECT_GT(high.y * 2, head.y) << "the head is in the picture";
    EXPECT_LT(high.y - low.y, 960 * 0.9f) << "cut around the figure, not the whole screen";
    // The hook belongs to Screen, and the fixture's TearDown() puts back only the assets, so it
    // has to be taken out here.
    Screen::reset();
}

TEST_F(DressUpTest, TheStartWritesNoCountsToTheLog) {
    enterDressUp();
    // This line must be there for the next check to mean anything: an empty log would pass that
    // one too.
    EXPECT_TRUE(Log::contains("Dress UP"));
    EXPECT_FALSE(Log::contains("n value is"));
}
