#include "platform/world/world_render.h"

namespace zentle {

// Placeholder until the world objects land.
void drawWorld(DrawList&) {}

}  // namespace zentle
