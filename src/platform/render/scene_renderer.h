#pragma once
// Builds the frame's draw list from the loaded scenes: clear to black, then the world (every
// camera), then every canvas in ascending sortingOrder (ties: scene order, kept objects last).
// A canvas is drawn in tree order (a parent before its children, earlier siblings first),
// skipping inactive objects and disabled components; canvas-group opacity multiplies down the
// tree and masks clip their children. Any Drawable component under a canvas (images, texts,
// particles) draws there. Only the draw list's own storage grows; nothing else is allocated per
// frame.
#include "platform/draw_list.h"

namespace zentle {

void buildDrawList(DrawList& out);
/// The canvas pass alone (appends to out).
void drawCanvases(DrawList& out);

}  // namespace zentle
