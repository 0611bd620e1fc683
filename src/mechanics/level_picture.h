#pragma once
// The level pictures ("Level Images/<m>", "Vantrel/<m>") show a level as it looks when solved.
// Placed items are handled by the picture maker itself; a family of mechanics whose solved look
// is something else (a surface cleaned, a door open, a drawer shut) adds a step that puts its
// objects of the freshly copied template into that state. Steps only change the copy being drawn.
#include <functional>
#include <vector>

#include "platform/math.h"

namespace zentle {

class Object;

namespace levelpicture {

using SolvedLook = std::function<void(Object& level)>;
/// Adds a step (from a static initialiser in the family's own file). Returns true.
bool addSolvedLook(SolvedLook step);
const std::vector<SolvedLook>& solvedLooks();

/// Puts a freshly copied level template into its solved look: every item in its place, the
/// places' shadows hidden, then each family's own steps. Only for a copy being drawn.
void arrangeSolved(Object& level);

/// What a level's picture is framed on (canvas units): the places items go to and what lies in
/// them, the drawers that hold them and the surfaces that are cleaned. Empty when none is found.
Rect focusOf(Object& level);

}  // namespace levelpicture
}  // namespace zentle
