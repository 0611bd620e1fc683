#pragma once
// LevelSelection builds the home scene's two grids: one cell per level of the main run and one
// per mini-game, unlocks the mini-games as levels are finished, and opens what the player picks.
// It lives on the home scene's main camera object and records itself in `instance`.
//
// The grids are built 2 s after the scene starts (Initialization); the level-grid button stays
// unusable until then. Cells start at scale 0 and appear through CellAnim / MiniCellAnim.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/value.h"

namespace zentle {

class LevelSelection : public Component {
public:
    static inline Handle<LevelSelection> instance;
    static constexpr const char* kUnlockText = " unlocked. get ready for more fun!";

    Ref<Transform> CurLvl_Selected;           // the cell last pressed
    std::shared_ptr<Sprite> CurLevelIcon;     // background of an open, unfinished level
    std::shared_ptr<Sprite> CurLevelLockIcon; // the mark on child 2 of such a cell
    Value Cell;                               // a level row (three cells), as an object entry
    Ref<zentle::ScrollRect> ScrollRect;
    Ref<Transform> Content;
    Ref<Transform> MiniContent;
    Value Cell_1;                             // a mini-game row (two cells), as an object entry
    int Cur_level = 0;
    int miniGame_Offset = 0;
    std::vector<std::string> Mini_Scene{"Spa", "Dress_Up", "Make_Up", "Coloring"};
    Ref<Button> LvlBtn;
    /// The mini-game panel's line that more games open with progress: shown only while a cell of
    /// the grid is closed.
    Ref<Object> MiniHint;
    // Layout of the rows inside their content (the engine has no layout groups).
    float RowSpacing = 0;
    float ContentPadding = 0;

    void CellAnim();
    void OnClosePnl();
    void MiniCellAnim();
    void OnCloseMiniPnl();
    /// Click handler of the cell that was pressed last (the event system's selection).
    void Selection();
    void Selection(Object* cell);
    void Initialization();
    void Unlock_Mini_Games();
    void CheckMiniGames();
    /// Shows the line about new games while some mini-game cell is closed, hides it otherwise.
    void ShowMiniHint();
    /// Whether a mini-game cell opens its game when tapped.
    static bool miniCellOpen(Object* cell);

    /// Threshold of finished levels for mini-game k with this step.
    static int threshold(int offset, int k) { return offset * (k + 1) - k; }
    /// Finished levels: models 0 .. LeftPuzzleModels-1 with their completion key set.
    static int finishedLevels();
    /// The name a mini-game cell shows for a scene name: "Dress_Up" reads "Dress Up".
    static std::string displayName(const std::string& scene);

    void Awake() override;
    void Start() override;
    static void bind(Binder<LevelSelection>& b);

private:
    Object* makeRow(const Value& entry, Object* parent, int row, const char* what);
    void openSelected();
    void scaleRowChildren(Object* content, int count, float to, bool animate);
    // The panels asked for their cells before the grids were built: the cells pop in when built.
    bool m_levelCellsShown = false;
    bool m_miniCellsShown = false;
};

}  // namespace zentle
