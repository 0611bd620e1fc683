// The level and mini-game grids on the real home scene.
#include "menus/home_fixture.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "state/models_tracking_list.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

// Checks how the home scene turns stored progress into its level and mini-game grids, and what a
// tap on a cell leads to. Progress goes in through preferences (LevelCompleted plus a model
// number, MiniGame plus a place, ScrollPosition), written before the visit that must read them.
// The grids are built 2 s into a visit, so a test that changes Mini_Scene enters with
// enterHome(false), edits the list and then runs 2.1 s. Level i sits in row i / 3, cell i % 3, and
// mini game k in row k / 2, cell k % 2. Completion belongs to a model, and ModelsTrackingList
// gives the model at a level index.
class LevelSelectionTest : public HomeFixture {
protected:
    // Goes through the instance on each call instead of keeping a pointer, since several tests
    // enter home more than once and each visit loads the scene anew.
    Object* content() { return LevelSelection::instance->Content.get(); }
    Object* miniContent() { return LevelSelection::instance->MiniContent.get(); }
    // Relies on the cell's first child carrying a Text; the result of get is used unchecked.
    static std::string label(Object* cell) { return cell->child(0)->get<Text>()->text; }
    // Marks models 0 to count - 1, not the first levels of the run. That is enough for the
    // mini-game unlocks, which depend on how many models are finished.
    void finishLevels(int count) {
        for (int m = 0; m < count; ++m) Prefs::setInt("LevelCompleted" + std::to_string(m), 1);
    }
};

TEST_F(LevelSelectionTest, FreshInstallShowsFiftyOneOpenCellsAndAnEmptyLastRow) {
    enterHome();
    LevelSelection* ls = LevelSelection::instance.get();
    ASSERT_EQ(content()->childCount(), 18u);
    int shown = 0;
    for (size_t r = 0; r < 18; ++r) {
        Object* row = content()->child(r);
        ASSERT_EQ(row->childCount(), 3u);
        for (size_t j = 0; j < 3; ++j) {
            Object* cell = row->child(j);
            // The 18 rows of three make 54 cells for 51 levels. Row index 17 starts at 17 * 3 + 0
            // = 51, so all three of its cells must be switched off.
            const int i = int(r * 3 + j);
            if (i >= 51) {
                EXPECT_FALSE(cell->activeSelf()) << "row 18 holds no level";
                continue;
            }
            ++shown;
            EXPECT_EQ(label(cell), " Level " + std::to_string(i + 1));
            EXPECT_EQ(cell->name, std::to_string(i));
            EXPECT_EQ(cell->tag(), "Full");
            EXPECT_EQ(cell->get<Image>()->sprite, ls->CurLevelIcon) << "no level picture yet";
            EXPECT_FALSE(cell->child(1)->activeSelf());
            // Child 2 marks a level not yet finished. The test of a finished level expects it to
            // be off.
            EXPECT_TRUE(cell->child(2)->activeSelf());
            EXPECT_EQ(cell->child(2)->get<Image>()->sprite, ls->CurLevelLockIcon);
            EXPECT_FLOAT_EQ(cell->localScale().x, 0) << "cells appear only when the panel opens";
        }
    }
    EXPECT_EQ(shown, 51);
    EXPECT_EQ(label(content()->child(0)->child(0)), " Level 1");
    // Row index 16, cell 2 is level index 16 * 3 + 2 = 50, which is labelled one higher.
    EXPECT_EQ(label(content()->child(16)->child(2)), " Level 51");
}

TEST_F(LevelSelectionTest, FinishedLevelShowsItsOwnPictureEvenAfterTheRunWraps) {
    // Model 10 sits at some place of the run; the run itself has wrapped back to level 0.
    Prefs::setInt("LevelCompleted10", 1);
    GlobalValues::storeZentleLevel(51);
    enterHome();
    int index = -1;
    for (int i = 0; i < 51; ++i)
        if (ModelsTrackingList::modelOf(i) == 10) index = i;
    ASSERT_GE(index, 0);
    Object* cell = content()->child(size_t(index / 3))->child(size_t(index % 3));
    EXPECT_EQ(cell->tag(), "Full");
    EXPECT_FALSE(cell->child(1)->activeSelf());
    EXPECT_FALSE(cell->child(2)->activeSelf());
    EXPECT_NE(cell->get<Image>()->sprite, LevelSelection::instance->CurLevelIcon);
    if (!Resources::findFile("Level Images/10", {".png"}).empty()) {
        const auto& sprite = cell->get<Image>()->sprite;
        ASSERT_NE(sprite, nullptr) << "the picture built for model 10";
        // The square cell shows the portrait picture's middle square, not the picture squeezed.
        const int tw = sprite->texture->width(), th = sprite->texture->height();
        ASSERT_NE(tw, th) << "the level pictures are portrait";
        EXPECT_EQ(sprite->rect.w, sprite->rect.h);
        EXPECT_EQ(sprite->rect.w, std::min(tw, th));
        EXPECT_EQ(sprite->rect.x * 2 + sprite->rect.w, tw);
        EXPECT_EQ(sprite->rect.y * 2 + sprite->rect.h, th);
    }
    EXPECT_EQ(LevelSelection::instance->Cur_level, 0);
}

// Uses plain TEST because threshold is called on the class and needs no scene.
TEST(LevelSelectionThresholds, FollowTheListLength) {
    struct Case { int entries; std::vector<int> thresholds; };
    const Case cases[] = {{4, {12, 23, 34, 45}}, {5, {10, 19, 28, 37, 46}}, {3, {17, 33, 49}}, {1, {51}}};
    // The first argument is the whole-number step 51 / entries. The expected values follow step +
    // k * (step - 1): four entries give step 12 and so 12, 23, 34, 45, while five give step 10 and
    // so 10, 19, 28, 37, 46.
    for (const Case& c : cases)
        for (int k = 0; k < c.entries; ++k)
            EXPECT_EQ(LevelSelection::threshold(51 / c.entries, k), c.thresholds[size_t(k)]) << c.entries << " entries, k " << k;
}

// entries sets the thresholds, and finished is the number of completed models compared with them.
// unlockedBefore describes a run of games from place 0, without gaps.
struct UnlockCase {
    int entries;
    int finished;
    int unlockedBefore;  // "MiniGame" + k already stored for k below this
    int expectUnlocked;  // -1: none this visit
};

class MiniGameUnlockTest : public LevelSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MiniGameUnlockTest, AtMostOnePerVisitAtItsThreshold) {
    const UnlockCase c = GetParam();
    finishLevels(c.finished);
    for (int k = 0; k < c.unlockedBefore; ++k) Prefs::setInt("MiniGame" + std::to_string(k), 1);
    enterHome(false);
    LevelSelection* ls = LevelSelection::instance.get();
    const std::vector<std::string> all{"Spa", "Dress_Up", "Make_Up", "Coloring", "Runner"};
    // The toast names the game as its cell does, not by its scene's name.
    const std::vector<std::string> shown{"Spa", "Dress Up", "Make Up", "Coloring", "Runner"};
    // Must happen between entering and the run below: the grid and the unlock check use the list
    // as it stands 2 s into the visit. The assignment cuts the list to the number of entries under
    // test.
    ls->Mini_Scene.assign(all.begin(), all.begin() + c.entries);
    run(2.1);
    for (int k = 0; k < c.entries; ++k) {
        // Earlier unlocks have to survive, and at most one new one may join them. Checking each
        // place also catches a game opened out of turn.
        const bool expected = k < c.unlockedBefore || k == c.expectUnlocked;
        EXPECT_EQ(Prefs::getInt("MiniGame" + std::to_string(k), 0), expected ? 1 : 0) << "k " << k;
    }
    Toast* toast = Toast::instance.get();
    ASSERT_NE(toast, nullptr);
    // The toast is checked in both directions, so a visit that unlocks nothing must leave its
    // message empty.
    if (c.expectUnlocked >= 0)
        EXPECT_EQ(toast->message, shown[size_t(c.expectUnlocked)] + " unlocked. get ready for more fun!");
    else
        EXPECT_EQ(toast->message, "");
}

// Cases come in pairs around a threshold. With four entries, 11 finished opens nothing and 12
// opens place 0; with place 0 already open, 22 opens nothing and 23 opens place 1. The last case
// has all five open, so even 51 finished models leave nothing to unlock.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, MiniGameUnlockTest,
    ::testing::Values(UnlockCase{4, 11, 0, -1}, UnlockCase{4, 12, 0, 0}, UnlockCase{4, 23, 0, 0},  // one per visit
                      UnlockCase{4, 23, 1, 1}, UnlockCase{4, 22, 1, -1}, UnlockCase{4, 45, 3, 3},
                      UnlockCase{5, 9, 0, -1}, UnlockCase{5, 10, 0, 0}, UnlockCase{5, 19, 1, 1},
                      UnlockCase{5, 28, 2, 2}, UnlockCase{5, 37, 3, 3}, UnlockCase{5, 45, 4, -1},
                      UnlockCase{5, 46, 4, 4}, UnlockCase{5, 51, 5, -1}));

TEST_F(LevelSelectionTest, VisitsUnlockOneMiniGameEach) {
    finishLevels(23);  // both the first and the second threshold of four entries are met
    // Preferences are kept between visits, so each one continues from the last: the first opens
    // place 0, the second place 1, and the third nothing, because the next threshold is 34 and
    // only 23 are finished.
    for (int visit = 0; visit < 3; ++visit) {
        enterHome(false);
        // Set again on each visit, since the newly loaded scene comes with its own list.
        LevelSelection::instance->Mini_Scene = {"Spa", "Dress_Up", "Make_Up", "Coloring"};
        run(2.1);
        EXPECT_EQ(Prefs::getInt("MiniGame0", 0), 1);
        EXPECT_EQ(Prefs::getInt("MiniGame1", 0), visit >= 1 ? 1 : 0) << "visit " << visit;
        EXPECT_EQ(Prefs::getInt("MiniGame2", 0), 0);
    }
}

TEST_F(LevelSelectionTest, OddListGetsItsLastCellAndAnEmptyListBuildsNothing) {
    enterHome(false);
    LevelSelection* ls = LevelSelection::instance.get();
    ASSERT_EQ(ls->Mini_Scene.size(), 5u);
    run(2.1);
    // Five games at two a row need three rows. Game 4 lands in row 4 / 2 = 2, cell 0, and leaves
    // the cell beside it switched off.
    ASSERT_EQ(miniContent()->childCount(), 3u);
    Object* last = miniContent()->child(2);
    EXPECT_TRUE(last->child(0)->activeSelf());
    EXPECT_EQ(last->child(0)->name, "4");
    EXPECT_EQ(last->child(0)->tag(), "MiniGame");
    EXPECT_EQ(label(last->child(0)), "Runner");
    EXPECT_NE(last->child(0)->child(1)->get<Image>()->sprite, nullptr) << "MiniGame_Icon/Runner";
    EXPECT_FALSE(last->child(1)->activeSelf());

    enterHome(false);
    // Cleared before the build is due. At zero entries the step 51 / entries has no value, so the
    // build has to cope without one.
    LevelSelection::instance->Mini_Scene.clear();
    run(2.1);
    EXPECT_EQ(miniContent()->childCount(), 0u);
    EXPECT_EQ(LevelSelection::instance->miniGame_Offset, 0);
    EXPECT_EQ(content()->childCount(), 18u) << "the level grid is built all the same";
}

TEST_F(LevelSelectionTest, MiniGameCellOpensItsScene) {
    enterHome();
    tap(kMiniButton);
    run(2.1);
    // Row 1, cell 1 is place 1 * 2 + 1 = 3, the same number the analytics event below must end
    // with.
    tap(miniContent()->child(1)->child(1));  // Coloring
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Coloring");
    bool sent = false;
    // Only the end of the event name is compared, because something else stands in front of it.
    for (auto& e : Analytics::get().events()) sent |= e.name.ends_with(":Open Mini Game:3");
    EXPECT_TRUE(sent);
}

TEST_F(LevelSelectionTest, OpeningLevelTwentyKeepsTheScrollPositionForTheNextVisit) {
    enterHome();
    tap(kLevelsButton);
    run(1.6);
    auto* scroll = LevelSelection::instance->ScrollRect.get();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "a fresh install starts at the top";
    // Scroll down to row 7 (levels 19 .. 21) and pick level index 20.
    Object* cell = content()->child(6)->child(2);
    ASSERT_EQ(cell->name, "20");
    scroll->setVerticalNormalizedPosition(0.68f);
    run(0.1);
    // Read back after a few frames, so later checks compare with the position in force at the tap
    // and not with the 0.68 asked for.
    const float pos = scroll->verticalNormalizedPosition();
    tap(cell);
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_TRUE(GlobalValues::isLevelSelected);
    EXPECT_EQ(GlobalValues::CurLevelSelected, 20);
    // The default of -1 lies outside the 0 to 1 range of a scroll position, so a key that was
    // never stored fails.
    EXPECT_NEAR(Prefs::getFloat("ScrollPosition", -1), pos, 1e-5);
    bool sent = false;
    for (auto& e : Analytics::get().events()) sent |= e.name.ends_with(":Open Level:20");
    EXPECT_TRUE(sent);

    enterHome();
    tap(kLevelsButton);
    run(0.6);
    // The second visit starts from a newly loaded scene, so the position can only have come from
    // the preferences. The tolerance is looser than for the stored value because it has passed
    // through the scroll view again.
    EXPECT_NEAR(LevelSelection::instance->ScrollRect->verticalNormalizedPosition(), pos, 1e-3);
}

}  // namespace

namespace {

// The home scene's table is the game scene's: every place opens a built template, and once all 51
// templates exist each model stands in it exactly once (the mini-game counter counts models 0..50).
TEST_F(LevelSelectionTest, HomeLevelTableMatchesTheGameSceneAndOpensBuiltLevels) {
    enterHome(false);
    auto scene = Resources::loadTemplate("Scenes/ZentleLeft");
    ASSERT_TRUE(scene);
    const std::string text = scene->root.toJson();
    std::vector<int> game;
    const size_t at = text.find("\"TotalModels\":[");
    ASSERT_NE(at, std::string::npos);
    // Cuts the list out of the scene's text with both brackets. The key with its quotes and colon
    // is 14 characters long, so at + 14 is the opening bracket, and the length ends the cut just
    // after the closing one. This needs a flat list, as the first closing bracket found ends it.
    Value list = Value::parseJson(text.substr(at + 14, text.find(']', at) - at - 13), nullptr);
    for (auto& v : list.items()) game.push_back(v.asInt());
    ASSERT_EQ(game.size(), 51u);
    std::vector<int> seen(51, 0);
    int built = 0;
    for (int m = 0; m < 51; ++m)
        if (!Resources::findFile("Zentle Left/" + std::to_string(m), {".json"}).empty()) ++built;
    for (int i = 0; i < 51; ++i) {
        const int m = ModelsTrackingList::modelOf(i);
        ASSERT_EQ(m, game[size_t(i)]) << "level index " << i;
        ASSERT_FALSE(Resources::findFile("Zentle Left/" + std::to_string(m), {".json"}).empty()) << "model " << m;
        // Counts how often each model is used; the counts are judged only when all 51 templates
        // exist.
        ++seen[size_t(m)];
    }
    if (built == 51) {
        for (int m = 0; m < 51; ++m) EXPECT_EQ(seen[size_t(m)], 1) << "model " << m;
    }
}

}  // namespace

namespace {

// The mini-game panel opened before the grids exist (they are built 2 s into the visit): its
// cells pop in as soon as they are built, and they take taps.
class EarlyMiniPanel : public LevelSelectionTest, public ::testing::WithParamInterface<double> {};

TEST_P(EarlyMiniPanel, CellsPopInWhenBuiltAndCanBeTapped) {
    enterHome(false);
    run(GetParam());
    tap(kMiniButton);
    ASSERT_TRUE(at(kMiniPnl)->activeInHierarchy());
    // Even for the earliest opening this runs well past the build at 2 s and leaves time for the
    // pop-in after it.
    run(3.5);
    ASSERT_EQ(miniContent()->childCount(), 3u);
    for (Object* row : miniContent()->children())
        for (size_t j = 0; j < 2; ++j) {
            if (!row->child(j)->activeSelf()) continue;  // the spare cell beside the odd last game
            EXPECT_NEAR(row->child(j)->localScale().x, 1, 1e-3) << row->child(j)->path();
        }
    // Row 0, cell 1 is place 1. Changing scene shows that the late cells take taps as well as
    // being visible.
    tap(miniContent()->child(0)->child(1));  // Dress_Up
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Dress_Up");
}

// Opened 0.3 s or 0.9 s in: the cells' pop-in (1 s after the opening) is due before the build.
INSTANTIATE_TEST_SUITE_P(Moments, EarlyMiniPanel, ::testing::Values(0.3, 0.9));

TEST_F(LevelSelectionTest, AMiniPanelClosedBeforeItsCellsArriveStaysEmptyUntilOpenedAgain) {
    enterHome(false);
    run(0.3);
    tap(kMiniButton);
    run(0.3);
    tap(std::string(kMiniPnl) + "/Close");
    // The panel was closed long before the build at 2 s. By now the cells have been built behind
    // the closed panel and must still be at scale 0.
    run(3);
    for (Object* row : miniContent()->children())
        for (size_t j = 0; j < 2; ++j) EXPECT_EQ(row->child(j)->localScale().x, 0) << row->child(j)->path();
    tap(kMiniButton);
    run(2.5);
    EXPECT_NEAR(miniContent()->child(0)->child(0)->localScale().x, 1, 1e-3);
}

TEST_F(LevelSelectionTest, MiniGameCellsShowReadableNamesAndOpenTheirScenes) {
    enterHome();
    struct Case { int k; const char* shown; };
    const Case cases[] = {{0, "Spa"}, {1, "Dress Up"}, {2, "Make Up"}, {3, "Coloring"}, {4, "Runner"}};
    for (const Case& c : cases) {
        // The label has a space where the scene name has an underscore, as in Dress_Up, so the
        // label cannot be used to find the scene.
        Object* cell = miniContent()->child(size_t(c.k / 2))->child(size_t(c.k % 2));
        EXPECT_EQ(label(cell), c.shown);
        EXPECT_EQ(cell->name, std::to_string(c.k)) << "the cell still finds its scene by its place";
    }
}

// A game is open when its cell opens it. Every cell does, whatever milestones are stored, so the
// line that promises new games stays away; it shows only once a cell is closed.
TEST_F(LevelSelectionTest, TheLineAboutNewGamesShowsOnlyWhileACellIsClosed) {
    const int milestones[] = {0, 2, 5};
    for (int unlocked : milestones) {
        SCOPED_TRACE(std::to_string(unlocked) + " milestones stored");
        for (int k = 0; k < 5; ++k) Prefs::setInt("MiniGame" + std::to_string(k), k < unlocked ? 1 : 0);
        enterHome(false);
        tap(kMiniButton);  // opened before the grid is built: the line is not there either
        run(0.5);
        Object* line = engine.findPath(std::string(kMiniPnl) + "/Hint");
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->activeInHierarchy()) << "before the grid is built";
        run(2.5);
        for (Object* row : miniContent()->children())
            for (Object* cell : row->children()) {
                if (cell->activeSelf()) {
                    EXPECT_TRUE(LevelSelection::miniCellOpen(cell)) << cell->path();
                }
            }
        EXPECT_FALSE(line->activeInHierarchy());

        // A closed cell brings the line back.
        Object* last = miniContent()->child(2)->child(0);
        last->get<Button>()->interactable = false;
        LevelSelection::instance->ShowMiniHint();
        EXPECT_TRUE(line->activeInHierarchy());
        last->get<Button>()->interactable = true;
        LevelSelection::instance->ShowMiniHint();
        EXPECT_FALSE(line->activeInHierarchy());
    }
}

// Where a picture's opaque, near-white rows lie along its middle column: the strip a label sits on.
struct Strip {
    int low = -1, high = -1;  // pixel rows, bottom up
};
Strip whiteStrip(const Texture& t) {
    Strip s;
    for (int y = 0; y < t.height(); ++y) {
        const Color32 c = t.getPixel(t.width() / 2, y);
        if (c.a > 200 && c.r > 225 && c.g > 225 && c.b > 225) {
            if (s.low < 0) s.low = y;
            s.high = y;
        }
    }
    return s;
}

// The inked rows of a rendered text, bottom up.
Strip inkRows(const Texture& t) {
    Strip s;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.getPixel(x, y).a > 100) {
                if (s.low < 0) s.low = y;
                s.high = y;
                break;
            }
    return s;
}

// A cell's label sits in the middle of the cell's white strip, in the cell's own units: the ink's
// middle on the strip's middle, the ink inside the strip. Open level cells and a mini-game cell
// whose name has no descender ("Runner"), so that its ink is the band between the baseline and
// the capitals that the eye centres.
TEST_F(LevelSelectionTest, CellLabelsAreCentredOnTheirWhiteStrip) {
    enterHome();
    tap(kLevelsButton);
    run(2.5);
    std::vector<std::pair<std::string, Object*>> cells;
    for (int i : {0, 1, 2, 50}) cells.emplace_back("level index " + std::to_string(i), content()->child(size_t(i / 3))->child(size_t(i % 3)));
    for (int k : {4}) cells.emplace_back("mini-game " + std::to_string(k), miniContent()->child(size_t(k / 2))->child(size_t(k % 2)));
    for (const auto& [what, cell] : cells) {
        SCOPED_TRACE(what);
        Image* image = cell->get<Image>();
        ASSERT_TRUE(image && image->sprite && image->sprite->texture);
        const Texture& art = *image->sprite->texture;
        const Strip strip = whiteStrip(art);
        ASSERT_GE(strip.low, 0) << "the cell's art has a white strip";
        const Rect cr = cell->ensureRect().localRect();
        auto cellY = [&](float row) { return cr.y + row / float(art.height()) * cr.h; };
        const float stripLow = cellY(float(strip.low)), stripHigh = cellY(float(strip.high + 1));

        Object* labelObj = cell->child(0);
        Text* text = labelObj->get<Text>();
        ASSERT_TRUE(text && text->texture());
        const Texture& glyphs = *text->texture();
        const Strip ink = inkRows(glyphs);
        ASSERT_GE(ink.low, 0);
        const Rect lr = labelObj->ensureRect().localRect();
        // Where Text draws its picture inside its rectangle (middle alignment), then the label's
        // place in the cell.
        const float y0 = std::round(lr.y + (lr.h - float(glyphs.height())) / 2);
        const float offset = labelObj->localPosition().y;
        const float inkLow = offset + y0 + float(ink.low), inkHigh = offset + y0 + float(ink.high + 1);

        EXPECT_NEAR((inkLow + inkHigh) / 2, (stripLow + stripHigh) / 2, 2.5f)
            << "ink " << inkLow << ".." << inkHigh << ", strip " << stripLow << ".." << stripHigh;
        EXPECT_GT(inkLow, stripLow);
        EXPECT_LT(inkHigh, stripHigh);
    }
}

// A finished level's cell shows its picture, which has no strip of its own: the label brings its
// own white strip, so that it reads on a dark picture (the record player's) as on a light one.
// Open cells have the strip in their art and keep the label bare.
TEST_F(LevelSelectionTest, AFinishedLevelsLabelSitsOnItsOwnWhiteStrip) {
    int recordPlayer = -1, last = 50;
    for (int i = 0; i < 51; ++i)
        if (ModelsTrackingList::modelOf(i) == 12) recordPlayer = i;
    ASSERT_GE(recordPlayer, 0);
    for (int i = 0; i < 51; ++i)
        if (i != last) Prefs::setInt("LevelCompleted" + std::to_string(ModelsTrackingList::modelOf(i)), 1);
    enterHome();
    tap(kLevelsButton);
    run(2.5);
    auto cellAt = [&](int i) { return content()->child(size_t(i / 3))->child(size_t(i % 3)); };
    for (int i : {0, recordPlayer}) {
        SCOPED_TRACE("level index " + std::to_string(i));
        Object* labelObj = cellAt(i)->child(0);
        Image* plate = labelObj->get<Image>();
        ASSERT_TRUE(plate && plate->enabled() && plate->sprite && plate->sprite->texture) << "no strip behind the label";
        EXPECT_FALSE(plate->raycastTarget) << "the strip takes no taps from the cell";
        const Texture& art = *plate->sprite->texture;
        const Strip strip = whiteStrip(art);
        ASSERT_GE(strip.low, 0);
        const Rect lr = labelObj->ensureRect().localRect();
        const float stripLow = lr.y + float(strip.low) / float(art.height()) * lr.h;
        const float stripHigh = lr.y + float(strip.high + 1) / float(art.height()) * lr.h;
        Text* text = labelObj->get<Text>();
        ASSERT_TRUE(text && text->texture());
        const Strip ink = inkRows(*text->texture());
        const float y0 = std::round(lr.y + (lr.h - float(text->texture()->height())) / 2);
        EXPECT_GT(y0 + float(ink.low), stripLow);
        EXPECT_LT(y0 + float(ink.high + 1), stripHigh);
    }
    Image* open = cellAt(last)->child(0)->get<Image>();
    EXPECT_TRUE(!open || !open->enabled()) << "an open cell's label has the strip of the cell's art";
}

}  // namespace

namespace {

// A stored scroll position that is not a finite number (an edited or damaged profile) opens the
// grid at the top, and the grid keeps scrolling; the bad value is not written back.
class BadScrollPosition : public LevelSelectionTest, public ::testing::WithParamInterface<float> {};

TEST_P(BadScrollPosition, TheGridOpensAtTheTopAndScrolls) {
    Prefs::setFloat("ScrollPosition", GetParam());
    enterHome();
    tap(kLevelsButton);
    run(1.6);
    auto* scroll = LevelSelection::instance->ScrollRect.get();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    // This local hides the helper of the same name, which is why the cell below is fetched with
    // the class name in front.
    const Vec3 content = LevelSelection::instance->Content->localPosition();
    EXPECT_TRUE(std::isfinite(content.x) && std::isfinite(content.y)) << content.x << ", " << content.y;

    // The first row is on screen and opens its level.
    Object* first = LevelSelectionTest::content()->child(0)->child(0);
    Vec3 c[4];
    first->ensureRect().worldCorners(c);
    // With y growing upwards, corner 0 is at the bottom and corner 2 at the top, so the two checks
    // keep the whole cell within the 1920 high screen.
    EXPECT_GT(c[0].y, 0);
    EXPECT_LT(c[2].y, 1920);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3) << "the grid still scrolls";
    // Scrolls back so that the first cell is on screen for the tap, and so that the position
    // stored by it is 1.
    scroll->setVerticalNormalizedPosition(1);
    tap(first);
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_EQ(GlobalValues::CurLevelSelected, 0);
    EXPECT_NEAR(Prefs::getFloat("ScrollPosition", -1), 1, 1e-4) << "a real position replaces the bad one";
}

// Limiting the value to 0 to 1 would not be enough: minus infinity would become 0, the bottom of
// the grid, and NaN fails every comparison. All three must open at the top.
INSTANTIATE_TEST_SUITE_P(Values, BadScrollPosition,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity()));

}  // namespace
