/*
 * Builds the level and mini-game grids from row templates at run time and turns a press on a cell
 * into a scene load. Awake schedules Initialization, which runs the unlock step, fills the
 * mini-game grid and then the level grid, both through makeRow. Each cell carries its own routing
 * data: its name is its index and its tag says which kind it is. A press goes through Selection,
 * which remembers the cell, and a moment later openSelected reads that name and tag back. The
 * panel methods only scale cells that exist, and leave a flag so that a grid built later can still
 * pop in.
 */
#include "menus/level_selection.h"

#include <algorithm>
#include <cstdlib>

#include "services/sounds_manager.h"
#include "services/toast.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/timers.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_field.h"
#include "platform/ui/text.h"
#include "state/global_values.h"
#include "state/models_tracking_list.h"

namespace zentle {

namespace {
// Cell indices are computed from these column counts, while the build loops walk the children a
// row really has. A level row with four cells would therefore give index 3 twice (row 0 cell 3,
// row 1 cell 0). The scaleRowChildren calls repeat the counts as plain 3 and 2, so a change of
// layout has to touch those too.
constexpr int kLevelColumns = 3;
constexpr int kMiniColumns = 2;

std::string designPrefix() {
    Device& d = Device::get();
    return d.productName() + ":" + d.version();
}

// A finished level's picture is portrait and the cell is square: the cell shows the picture's
// middle square rather than the whole picture squeezed (round things would come out oval).
std::shared_ptr<Sprite> middleSquare(std::shared_ptr<Sprite> s) {
    if (!s || !s->texture) return s;
    const IntRect whole = s->rect.empty() ? IntRect{0, 0, s->texture->width(), s->texture->height()} : s->rect;
    if (whole.w == whole.h || whole.empty()) return s;
    // A 600 x 800 picture gives side 600 and a rectangle starting 100 down from the top of the
    // range, so equal strips are cut from both ends. The offset is added to the sprite's own
    // origin, which keeps the cut inside its part of a shared texture.
    const int side = std::min(whole.w, whole.h);
    const IntRect r{whole.x + (whole.w - side) / 2, whole.y + (whole.h - side) / 2, side, side};
    auto square = Sprite::create(s->texture, r, s->pivot, s->pixelsPerUnit);
    square->name = s->name;
    return square;
}

void setLabel(Object* cell, const std::string& text) {
    if (Object* c = cell->child(0))
        if (Text* t = c->get<Text>()) t->text = text;
}

// A finished level's cell shows its picture, with no strip of its own: the label's own white
// strip is shown under it there, so the label reads on any picture. Open cells have the strip
// in their art.
void showLabelStrip(Object* cell, bool on) {
    if (Object* c = cell->child(0))
        if (Image* strip = c->get<Image>()) strip->setEnabled(on);
}

Button* buttonOf(Object* cell) {
    if (Button* b = cell->get<Button>()) return b;
    return cell->add<Button>();
}
}  // namespace

void LevelSelection::Awake() {
    instance.reset(this);
    Prefs::setInt("Unlock Level0", 1);
    Invoke("Initialization", 2);
}

void LevelSelection::Start() {
    // The level grid cannot be opened before it has been built.
    if (LvlBtn) LvlBtn->interactable = false;
}

// The completion keys are numbered by model, not by place in the grid. The total is the same
// either way, but a single cell has to go through ModelsTrackingList::modelOf first.
int LevelSelection::finishedLevels() {
    int count = 0;
    for (int n = 0; n < GlobalValues::LeftPuzzleModels; ++n)
        if (Prefs::getInt("LevelCompleted" + std::to_string(n), 0) == 1) ++count;
    return count;
}

std::string LevelSelection::displayName(const std::string& scene) {
    std::string shown = scene;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return shown;
}

// Every call instantiates new rows and removes none, so it is to run once per scene. The mini-game
// work comes before the Content check, so a scene without a level grid still gets its mini-games.
void LevelSelection::Initialization() {
    if (LvlBtn) LvlBtn->interactable = true;
    Cur_level = GlobalValues::storedZentleLevel();
    Unlock_Mini_Games();
    CheckMiniGames();

    if (!Content) {
        Log::line("LevelSelection: no Content for the level grid.");
        return;
    }
    const int levels = GlobalValues::LeftPuzzleModels;
    const int rows = levels / kLevelColumns + 1;  // the last row holds what is left over (none for 51)
    for (int r = 0; r < rows; ++r) {
        Object* row = makeRow(Cell, Content.get(), r, "Cell");
        if (!row) return;
        for (int j = 0; j < int(row->childCount()); ++j) {
            Object* cell = row->child(size_t(j));
            // Row 2, cell 1 is index 7: the cell is named "7" for openSelected and labelled "Level
            // 8" for the player.
            const int i = kLevelColumns * r + j;
            if (i >= levels) {
                cell->setActive(false);
                continue;
            }
            if (Object* c1 = cell->child(1)) c1->setActive(false);
            // The handler keeps a Handle and tests it on each press instead of holding the bare
            // cell pointer.
            Handle<Object> self(cell);
            buttonOf(cell)->onClick.add([this, self] {
                if (self) Selection(self.get());
            });
            cell->setTag("Empty");
            cell->name = std::to_string(i);
            setLabel(cell, " Level " + std::to_string(i + 1));
            // Two numberings meet here: i is the place in the grid and goes into the cell's name,
            // m is the model shown at that place and selects the completion key and the picture
            // file.
            const int m = ModelsTrackingList::modelOf(i);
            Image* picture = cell->get<Image>();
            const bool finished = Prefs::getInt("LevelCompleted" + std::to_string(m), 0) == 1;
            showLabelStrip(cell, finished);
            // Both branches end with the tag "Full", which openSelected requires, so finishing a
            // level changes the look of its cell and not whether it opens.
            if (finished) {
                cell->setTag("Full");
                if (Object* c1 = cell->child(1)) c1->setActive(false);
                if (Object* c2 = cell->child(2)) c2->setActive(false);
                if (picture) picture->sprite = middleSquare(Sprite::load("Level Images/" + std::to_string(m)));
            } else {
                // Every level is open: the open-level look.
                cell->setTag("Full");
                if (Object* c2 = cell->child(2))
                    if (Image* mark = c2->get<Image>()) mark->sprite = CurLevelLockIcon;
                if (picture) picture->sprite = CurLevelIcon;
            }
        }
    }
    // If CellAnim ran before the rows existed it had nothing to scale; without this the cells
    // would stay at scale 0 in an open panel.
    if (m_levelCellsShown) scaleRowChildren(Content.get(), 3, 1, true);
}

// Creates one row and places it by its number. Null means the entry is no object or could not be
// instantiated, and both builders then stop. Rows must be made in ascending order from 0, because
// row 0 restarts the content's height.
Object* LevelSelection::makeRow(const Value& entry, Object* parent, int row, const char* what) {
    if (!entry.isObject()) {
        Log::line("LevelSelection: " + std::string(what) + " is not a row entry.");
        return nullptr;
    }
    Template t{"Scenes/Home (LevelSelection." + std::string(what) + ")", what, entry};
    Object* o = Loader::instantiate(t, parent);
    if (!o) return nullptr;
    // Rows stack downwards from the top of their content, and the content grows to hold them.
    // The row keeps its own pivot, so its cells stay where the template put them.
    RectTransform& r = o->ensureRect();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    const float h = r.size().y;
    // With rows 100 high, spacing 10 and padding 20, row 2 has its top edge at 240. A pivot of 0.5
    // puts its anchored y at -290, and the content needs a height of 360.
    const float top = ContentPadding + float(row) * (h + RowSpacing);
    r.setAnchoredPosition({0, -(top + h * (1 - r.pivot.y))});
    RectTransform& c = parent->ensureRect();
    const Vec2 size = c.size();
    const float needed = 2 * ContentPadding + float(row + 1) * h + float(row) * RowSpacing;
    // Row 0 drops whatever height the content had before; later rows can only make it taller.
    c.setSize({size.x, std::max(needed, row == 0 ? 0.f : size.y)});
    return o;
}

// Grants at most one mini-game per call. With 51 levels and four entries the step is 12 and the
// thresholds are 12, 23, 34 and 45, so a player with 30 finished levels gets the first game now
// and the second on the next call. The keys go by position, so reordering Mini_Scene moves stored
// unlocks to other games.
void LevelSelection::Unlock_Mini_Games() {
    const int entries = int(Mini_Scene.size());
    if (entries == 0) return;  // no mini-games, no step to divide by
    miniGame_Offset = GlobalValues::LeftPuzzleModels / entries;
    const int count = finishedLevels();
    for (int k = 0; k < entries; ++k) {
        const std::string key = "MiniGame" + std::to_string(k);
        if (Prefs::getInt(key, 0) == 1) continue;
        if (count >= threshold(miniGame_Offset, k)) {
            Prefs::setInt(key, 1);
            Toast::Show(displayName(Mini_Scene[size_t(k)]) + kUnlockText, 2);
            return;
        }
    }
}

// An odd last entry gets a row of its own, with the spare cell hidden.
void LevelSelection::CheckMiniGames() {
    const int entries = int(Mini_Scene.size());
    if (entries == 0) return;
    if (!MiniContent) {
        Log::line("LevelSelection: no MiniContent for the mini-game grid.");
        return;
    }
    // Rounds up, so five entries make three rows and four make exactly two.
    const int rows = (entries + kMiniColumns - 1) / kMiniColumns;
    for (int r = 0; r < rows; ++r) {
        Object* row = makeRow(Cell_1, MiniContent.get(), r, "Cell_1");
        if (!row) return;
        for (int j = 0; j < int(row->childCount()); ++j) {
            Object* cell = row->child(size_t(j));
            const int k = kMiniColumns * r + j;
            if (k >= entries) {
                cell->setActive(false);
                continue;
            }
            const std::string& scene = Mini_Scene[size_t(k)];
            cell->setTag("MiniGame");
            cell->name = std::to_string(k);
            setLabel(cell, displayName(scene));  // the scene keeps its name for loading
            Handle<Object> self(cell);
            buttonOf(cell)->onClick.add([this, self] {
                if (self) Selection(self.get());
            });
            if (Image* bg = cell->get<Image>()) bg->color = Color::white();
            if (Object* c1 = cell->child(1))
                if (Image* icon = c1->get<Image>()) {
                    // The icon is looked up by the raw scene name, underscores included, not by
                    // the text on the label.
                    icon->sprite = Sprite::load("MiniGame_Icon/" + scene);
                    icon->color = Color::white();
                }
        }
    }
    // Has to follow the loop, since the hint is decided from the finished cells.
    ShowMiniHint();
    if (m_miniCellsShown) scaleRowChildren(MiniContent.get(), 2, 1, true);
}

bool LevelSelection::miniCellOpen(Object* cell) {
    if (!cell || !cell->activeSelf() || cell->tag() != "MiniGame") return false;
    Button* b = cell->get<Button>();
    return b && b->interactable;
}

// The cells are what the player sees: a game is open when its cell opens it, and every built cell
// does. The line that promises more games shows only while one of them is closed; the stored
// unlocks are the toasts' milestones, and a game plays whether its milestone came or not.
void LevelSelection::ShowMiniHint() {
    if (!MiniHint || !MiniContent) return;
    // Activity is tested separately because miniCellOpen also answers false for a hidden cell;
    // otherwise the spare cell of an odd last row would count as a closed game.
    bool someClosed = false;
    for (Object* row : MiniContent->children())
        for (Object* cell : row->children())
            if (cell->activeSelf() && !miniCellOpen(cell)) someClosed = true;
    MiniHint->setActive(someClosed);
}

void LevelSelection::Selection() {
    Object* pressed = nullptr;
    if (auto* es = Engine::get().findSystem<EventSystem>()) pressed = es->currentSelected();
    if (!pressed) {
        Log::line("LevelSelection.Selection: no cell is selected.");
        return;
    }
    Selection(pressed);
}

// The delay lets the punch be seen before the scene changes. The cell is read only when the delay
// ends, so a press on another cell in between replaces the one that opens.
void LevelSelection::Selection(Object* cell) {
    SoundsManager::clickIfAny();
    CurLvl_Selected.reset(cell);
    tween::punchScale(cell, Vec3{0.2f, 0.2f, 0.2f}, 0.5f);
    Invoke("openSelected", 0.2f);
}

void LevelSelection::openSelected() {
    Object* cell = CurLvl_Selected.get();
    if (!cell) return;
    const int index = std::atoi(cell->name.c_str());
    if (cell->tag() == "MiniGame") {
        if (index < 0 || index >= int(Mini_Scene.size())) return;
        SceneManager::loadScene(Mini_Scene[size_t(index)]);
        Analytics::get().designEvent(designPrefix() + ":Open Mini Game:" + cell->name);
    } else if (cell->tag() == "Full") {
        // CellAnim puts this scroll position back when the level panel is next shown.
        if (ScrollRect) GlobalValues::scrollPos(ScrollRect->verticalNormalizedPosition());
        GlobalValues::isLevelSelected = true;
        // This is the place in the grid, not the model number.
        GlobalValues::CurLevelSelected = index;
        SceneManager::loadScene("ZentleLeft");
        Analytics::get().designEvent(designPrefix() + ":Open Level:" + std::to_string(index));
    }
}

void LevelSelection::scaleRowChildren(Object* content, int count, float to, bool animate) {
    if (!content) return;
    for (Object* row : content->children())
        for (int j = 0; j < count && j < int(row->childCount()); ++j) {
            Object* c = row->child(size_t(j));
            if (animate) tween::scale(c, Vec3{to, to, to}, 1).ease("spring");
            else {
                // A pop-in still running would otherwise go on writing its own scale over the one
                // set here.
                tween::stopAll(c);
                c->setLocalScale({to, to, to});
            }
        }
}

void LevelSelection::CellAnim() {
    if (ScrollRect) {
        // Leftover scroll movement would carry the list away from the restored position.
        ScrollRect->stopMovement();
        ScrollRect->setVerticalNormalizedPosition(GlobalValues::scrollPos());
    }
    m_levelCellsShown = true;
    scaleRowChildren(Content.get(), 3, 1, true);
}

// Clearing the flag keeps a grid that is built after closing from popping in, and the immediate
// zero lets the next opening spring from nothing.
void LevelSelection::OnClosePnl() {
    m_levelCellsShown = false;
    scaleRowChildren(Content.get(), 3, 0, false);
}
void LevelSelection::MiniCellAnim() {
    m_miniCellsShown = true;
    scaleRowChildren(MiniContent.get(), 2, 1, true);
}
void LevelSelection::OnCloseMiniPnl() {
    m_miniCellsShown = false;
    scaleRowChildren(MiniContent.get(), 2, 0, false);
}

// Selection is overloaded, so the cast picks the version without arguments. Initialization and
// openSelected are listed under the same strings that the Invoke calls use, so keep the names in
// step.
void LevelSelection::bind(Binder<LevelSelection>& b) {
    b.field("CurLevelIcon", &LevelSelection::CurLevelIcon)
        .field("CurLevelLockIcon", &LevelSelection::CurLevelLockIcon)
        .field("Cell", &LevelSelection::Cell)
        .field("ScrollRect", &LevelSelection::ScrollRect)
        .field("Content", &LevelSelection::Content)
        .field("MiniContent", &LevelSelection::MiniContent)
        .field("Cell_1", &LevelSelection::Cell_1)
        .field("Mini_Scene", &LevelSelection::Mini_Scene)
        .field("LvlBtn", &LevelSelection::LvlBtn)
        .field("MiniHint", &LevelSelection::MiniHint)
        .field("RowSpacing", &LevelSelection::RowSpacing)
        .field("ContentPadding", &LevelSelection::ContentPadding)
        .op("CellAnim", &LevelSelection::CellAnim)
        .op("OnClosePnl", &LevelSelection::OnClosePnl)
        .op("MiniCellAnim", &LevelSelection::MiniCellAnim)
        .op("OnCloseMiniPnl", &LevelSelection::OnCloseMiniPnl)
        .op("Selection", static_cast<void (LevelSelection::*)()>(&LevelSelection::Selection))
        .op("Initialization", &LevelSelection::Initialization)
        .op("openSelected", &LevelSelection::openSelected);
}

ZENTLE_COMPONENT(LevelSelection)

}  // namespace zentle
