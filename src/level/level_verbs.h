#pragma once
// Opening a level by its model number, as the level grid would (for scripts and level pictures).
namespace zentle {

/// The level index that holds model m in the game scene's level table (-1 when none).
int levelIndexOfModel(int m);
/// Marks the tutorial done, picks level index `index` as the grid would, and loads the game scene
/// (the load happens at the end of the next frame).
void openLevel(int index);

}  // namespace zentle
