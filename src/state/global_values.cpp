/*
 * Reads and writes the shared counters and settings in the preference store and does the
 * arithmetic that keeps them in range. Coin changes pass through addSaturated, and the level index
 * passes through wrapLevel on both reading and writing.
 */
#include "state/global_values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/prefs.h"

namespace zentle {

int GlobalValues::Coins() { return Prefs::getInt("Coins", 25); }
void GlobalValues::Coins(int value) { Prefs::setInt("Coins", value); }
int GlobalValues::Hints() { return Prefs::getInt("HintCount", 2); }
void GlobalValues::Hints(int value) { Prefs::setInt("HintCount", value); }
int GlobalValues::isSound() { return Prefs::getInt("IsSoundOn", 1); }
void GlobalValues::isSound(int value) { Prefs::setInt("IsSoundOn", value); }
// A stored position that is not a finite number (an edited or damaged file) reads as absent.
float GlobalValues::scrollPos() {
    const float v = Prefs::getFloat("ScrollPosition", 1.f);
    return std::isfinite(v) ? v : 1.f;
}
void GlobalValues::scrollPos(float value) {
    if (std::isfinite(value)) Prefs::setFloat("ScrollPosition", value);
}
int GlobalValues::NolvlCompleted() { return Prefs::getInt("NolvlCompleted", 0); }
void GlobalValues::NolvlCompleted(int value) { Prefs::setInt("NolvlCompleted", value); }

int GlobalValues::addSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Only operands of the same sign can overflow, so the sign of b tells which end was passed:
    // the int maximum plus 1 stays at the maximum.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void GlobalValues::addCoins(int delta) { Coins(addSaturated(Coins(), delta)); }

int GlobalValues::wrapLevel(int index) {
    // At least 1, so the remainder below never divides by zero.
    const int n = LeftPuzzleModels > 0 ? LeftPuzzleModels : 1;
    // The remainder takes the sign of index, hence the second step: with n = 51, -1 gives -1, then
    // 50, and stays 50; 51 gives 0.
    return ((index % n) + n) % n;
}

int GlobalValues::storedZentleLevel() { return wrapLevel(Prefs::getInt("ZentleLevel", 0)); }

void GlobalValues::storeZentleLevel(int level) { Prefs::setInt("ZentleLevel", wrapLevel(level)); }

void GlobalValues::resetForTests() {
    // These values repeat the initialisers in the header and must change with them. Stored keys
    // are not touched.
    LeftPuzzleModels = 51;
    isPersistentObjectsCreated = false;
    gameStarted = 0;
    isLevelSelected = false;
    CurLevelSelected = 0;
    islevelRestart = false;
    canMove = false;
    user_selected_image = 0;
    Purchasing_price = 5;
}

bool parseItemNumber(const std::string& name, int& out) {
    if (name.empty()) return false;
    const char* first = name.data();
    const char* last = first + name.size();
    if (*first == '+') return false;  // names are written plainly: "0", "1", "12"
    int v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The whole name must be used up: "12abc" stops after 12 and is refused, as is a number too
    // large for int. out is left unchanged on failure.
    if (ec != std::errc() || ptr != last) return false;
    out = v;
    return true;
}

}  // namespace zentle
