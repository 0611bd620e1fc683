/*
 * Holds a level template's settings and works out how many items the level has to place. Awake
 * publishes the component through the shared Instance and fixes the total; objectsToPlace gives
 * the same number before that step has run.
 */
#include "level/model_info.h"

#include "platform/object.h"

namespace zentle {

std::vector<std::string> zentleEnumNames(LevelType) { return {"Sequence", "Placing"}; }

// Only the groups' children count, not the groups themselves: groups of 3, 0 and 2 items give 5.
int ModelInfo::countItems() const {
    Object* itemRoot = object().child(0);
    if (!itemRoot) return 0;
    int n = 0;
    for (size_t i = 0; i < itemRoot->childCount(); ++i) n += int(itemRoot->child(i)->childCount());
    return n;
}

// Until Awake has run, TotalObjs of a non-drawer level still holds whatever the template set, so
// the items are counted on the spot.
int ModelInfo::objectsToPlace() const {
    if (isDrawer) return TotalObjs;
    return const_cast<ModelInfo*>(this)->engineState().awoken ? TotalObjs : countItems();
}

void ModelInfo::Awake() {
    // The template that woke last is the one Instance refers to.
    Instance.reset(this);
    // Drawer levels set their total on the template; every other level counts its items.
    if (!isDrawer) TotalObjs = countItems();
}

void ModelInfo::bind(Binder<ModelInfo>& b) {
    b.field("Bg_Color", &ModelInfo::Bg_Color)
        .field("leveltype", &ModelInfo::leveltype)
        .field("isHint", &ModelInfo::isHint)
        .field("Hint_Heading", &ModelInfo::Hint_Heading)
        .field("isLvlAnim", &ModelInfo::isLvlAnim)
        .field("isReverse", &ModelInfo::isReverse)
        .field("isSecondObj", &ModelInfo::isSecondObj)
        .field("isscaling", &ModelInfo::isscaling)
        .field("isReference", &ModelInfo::isReference)
        .field("isProgress", &ModelInfo::isProgress)
        .field("isDrawer", &ModelInfo::isDrawer)
        .field("TotalDrawers", &ModelInfo::TotalDrawers)
        .field("TotalObjs", &ModelInfo::TotalObjs)
        .field("isCanvasOffset", &ModelInfo::isCanvasOffset)
        .field("SiblingToFirst", &ModelInfo::SiblingToFirst)
        .field("isReferenceSet", &ModelInfo::isReferenceSet)
        .field("isCleaning", &ModelInfo::isCleaning);
}

ZENTLE_COMPONENT(ModelInfo)

}  // namespace zentle
