#pragma once
// The level table: level index (play order) to model number (template, picture, completion key).
// One instance on the game and home scenes; it records itself in `instance` when it wakes.
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace zentle {

struct ModelsTrack {
    std::vector<int> TotalModels;  // element i: model number of level index i
    static void bind(Binder<ModelsTrack>& b) { b.field("TotalModels", &ModelsTrack::TotalModels); }
};

class ModelsTrackingList : public Component {
public:
    static inline Handle<ModelsTrackingList> instance;

    std::vector<ModelsTrack> TotalCategories;  // only element 0 is used

    /// Model number of a level index. Without a table (or past its end) the index itself, with a
    /// log line, so a scene short of data still plays something.
    static int modelOf(int levelIndex);

    void Awake() override;
    static void bind(Binder<ModelsTrackingList>& b);
};

}  // namespace zentle
