#pragma once
// ScaleUpDown: an endless pulse, scaling the object to scaleMultiplier and back (linear,
// ping-pong), started when the object is first active.
#include "platform/component.h"

namespace zentle {

class ScaleUpDown : public Component {
public:
    float scaleMultiplier = 1.1f;
    float time = 1.5f;

    void Start() override;
    static void bind(Binder<ScaleUpDown>& b);
};

}  // namespace zentle
