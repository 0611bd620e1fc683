#pragma once
// A level template's descriptor, on the template's root.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace zentle {

/// Order rule of a level: Sequence = items placed by their names "0", "1", ...; Placing = any order.
enum class LevelType { Sequence = 0, Placing = 1 };
std::vector<std::string> zentleEnumNames(LevelType);

class ModelInfo : public Component {
public:
    static inline Handle<ModelInfo> Instance;

    Color Bg_Color{0, 0, 0, 0};
    LevelType leveltype = LevelType::Placing;
    bool isHint = true;
    std::string Hint_Heading;
    bool isLvlAnim = false;
    bool isReverse = false;
    bool isSecondObj = false;
    bool isscaling = true;
    bool isReference = true;
    bool isProgress = true;
    bool isDrawer = true;
    int TotalDrawers = 0;
    int TotalObjs = 0;
    bool isCanvasOffset = true;
    bool SiblingToFirst = true;
    bool isReferenceSet = true;
    bool isCleaning = false;

    /// Items in all groups of the item root (child 0): what a non-drawer level counts.
    int countItems() const;
    /// TotalObjs as the descriptor's creation step computes it, also while the template has not
    /// woken yet (copied under a hidden canvas, e.g. behind the loading cover).
    int objectsToPlace() const;

    void Awake() override;
    static void bind(Binder<ModelInfo>& b);
};

}  // namespace zentle
