#pragma once
// UIElementTweener: position, rotation and scale tweens declared on a screen element, each
// record optionally played whenever the element becomes active.
#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace zentle {

enum class TweenType { position, rotation, scale };
inline std::array<const char*, 3> zentleEnumNames(TweenType) { return {"position", "rotation", "scale"}; }

struct TweenProperties {
    TweenType tweenType = TweenType::position;
    Vec3 initialVector;
    Vec3 finalVector;
    float waitInStart = 0;
    float time = 1;
    std::string animationType = "easeInOutBack";
    bool OnStartPlay = false;  // played whenever the object becomes active
    bool SuddenMove = false;   // jump to initialVector first (position and rotation)

    static void bind(Binder<TweenProperties>& b);
};

class UIElementTweener : public Component {
public:
    std::vector<TweenProperties> tweenProperties;
    RectTransform* rectTransform = nullptr;  // taken after the start records are played

    /// Plays record i now (after its waitInStart); an index out of range logs a line.
    void PlayTween(int i);

    void OnEnable() override;
    static void bind(Binder<UIElementTweener>& b);

private:
    Routine play(TweenProperties p);
    void apply(const TweenProperties& p);
};

}  // namespace zentle
