#pragma once
// The keyboard scrubbing mechanic: a keyboard with dirty keys and a brush (a sorting item) that is
// dragged over them. Every pass of the brush over a key shows the key's next, cleaner picture; a
// key that has shown all its pictures counts one on the next pass.
//
// Layout: ButtonCleaning sits on the level template root; buttonParent is the group of keys,
// whose last child is not a key (the keyboard's frame or label). Each key carries ButtonScript.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

/// The keyboard: one finger only while it is out; each key starts with one of two dirty looks.
class ButtonCleaning : public Component {
public:
    Ref<Transform> buttonParent;
    /// 0 and 1 are dirty looks; later entries are cleaner and cleaner.
    std::vector<std::shared_ptr<Sprite>> changingSprites;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    static void bind(Binder<ButtonCleaning>& b);
};

/// A key: each pass of the dragged brush shows its next picture, then it counts once.
class ButtonScript : public Component, public IPointerEnterHandler {
public:
    int index = 1;
    Ref<Image> img;
    Ref<GameController> gameController;
    Ref<ButtonCleaning> buttonCleaning;
    bool isCompleted = false;
    bool isDragging = false;

    void Awake() override;
    void OnPointerEnter(PointerEventData& e) override;
    static void bind(Binder<ButtonScript>& b);
};

}  // namespace zentle
