#pragma once
// Drawing of world objects: every enabled camera in ascending depth, each drawing the world
// renderers its culling mask sees in (sortingOrder, then z) order, projected into canvas units.
#include "platform/draw_list.h"

namespace zentle {

void drawWorld(DrawList& out);

}  // namespace zentle
