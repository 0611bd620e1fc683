#pragma once
// GroundShadow: the soft shadow under the runner. It stays on the ground under the character and
// shrinks and fades as the character rises, so a jump reads as a jump. On a round world it slides
// along the surface when the character lands a little further on.
#include "platform/component.h"
#include "platform/object.h"

namespace zentle {

class GroundShadow : public Component {
public:
    Ref<Object> target;      // what casts the shadow (the character's picture)
    float fadeHeight = 3;    // height above its rest at which the shadow is smallest and faintest
    float smallest = 0.4f;   // scale of the shadow at fadeHeight
    float faintest = 0.25f;  // opacity factor at fadeHeight
    Ref<Object> planet;      // when set, the shadow keeps to this round world's surface
    float planetRadius = 0;  // world units from the planet's centre to its surface

    void Start() override;
    void LateUpdate() override;
    static void bind(Binder<GroundShadow>& b);

private:
    float m_restY = 0;  // the target's height when standing
    float m_alpha = 1;
    float m_sink = 0;
    Vec3 m_scale{1, 1, 1};
};

}  // namespace zentle
