#pragma once
// The level pictures ("Level Images/<m>", "Vantrel/<m>") show a level as it looks when solved.
// Placed items are handled by the picture maker itself; a family of mechanics whose solved look
// is something else (a surface cleaned, a door open, a drawer shut) adds a step that puts its
// objects of the freshly copied template into that state. Steps only change the copy being drawn.
#include <functional>
#include <vector>

namespace zentle {

class Object;

namespace levelpicture {

using SolvedLook = std::function<void(Object& level)>;
/// Adds a step (from a static initialiser in the family's own file). Returns true.
bool addSolvedLook(SolvedLook step);
const std::vector<SolvedLook>& solvedLooks();

}  // namespace levelpicture
}  // namespace zentle
