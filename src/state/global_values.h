#pragma once
// What the game remembers while the app runs (GlobalValues' plain fields, which take their start
// values once and are never reset by a scene load), and typed accessors for the shared stored
// keys, which go to the preference store on every read and write.
#include <string>

namespace zentle {

class GlobalValues {
public:
    /// Levels in the main run; every stored level index is reduced modulo this number.
    static inline int LeftPuzzleModels = 51;
    /// The persistent objects (transition canvas, advertising, sound) have been created.
    static inline bool isPersistentObjectsCreated = false;
    /// 0 until the first "OnStart" of a playable scene, then 1.
    static inline int gameStarted = 0;
    /// A level was opened from the level grid; nothing sets it back during this run of the app.
    static inline bool isLevelSelected = false;
    static inline int CurLevelSelected = 0;
    /// Set by the result screen's Restart just before the game scene loads again.
    static inline bool islevelRestart = false;
    /// The colouring challenge's zoom mode.
    static inline bool canMove = false;
    /// The number of the outline picture being coloured.
    static inline int user_selected_image = 0;
    /// Coins one locked challenge item costs.
    static inline int Purchasing_price = 5;

    // Typed accessors of shared stored keys (read: the stored value or its default).
    static int Coins();
    static void Coins(int value);
    static int Hints();
    static void Hints(int value);
    static int isSound();
    static void isSound(int value);
    static float scrollPos();
    static void scrollPos(float value);
    static int NolvlCompleted();
    static void NolvlCompleted(int value);

    /// a + b held at the ends of the int range instead of overflowing: stored counts (coins,
    /// hints, "GameStartLevel", "IsRated") may have been written near the limit.
    static int addSaturated(int a, int b);
    /// Adds delta to the stored "Coins", held at the ends of the int range.
    static void addCoins(int delta);

    /// A level index brought into 0 .. LeftPuzzleModels-1 (negative values too).
    static int wrapLevel(int index);
    /// Stored "ZentleLevel", reduced into the run's range.
    static int storedZentleLevel();
    /// Writes "ZentleLevel" = level reduced into the run's range.
    static void storeZentleLevel(int level);

    /// Puts every run-time field back to its start value (tests only: the game never does).
    static void resetForTests();
};

/// An item name in a Sequence level ("0", "1", ...) as its number; false for anything that is not
/// a plain decimal integer that fits an int.
bool parseItemNumber(const std::string& name, int& out);

}  // namespace zentle
