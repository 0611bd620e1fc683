#pragma once
// The tidy-up mechanics: loose items dragged onto their places (any order or in sequence), the
// record player, and clear-out items pushed off the edges.
//
// Event order on a lift after a drag (from the event system): release on the item, drop on what
// lies under the finger, end drag on the item. All objects live on the game canvas: positions are
// canvas units, angles degrees about z.
#include <string>
#include <vector>

#include "mechanics/draggable.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/slider.h"

namespace zentle {

class GameController;

/// A loose item the player drags onto the place of the same name.
class DragManager : public DraggableItem,
                    public TargetEnlargement,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    int SiblingIndex = 0;
    bool SeqPlaced = false;
    bool isTrancsperancy = false;
    Ref<Object> TargetObj;
    Vec3 originalSize{1, 1, 1};
    Ref<Transform> closestElement;
    bool isCanvasOffset = true;
    bool isPlaced = false;
    bool isDraging = false;
    bool lyingLoose() const override { return !isPlaced; }

    void Awake() override;
    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// Enlarges the free slot of the target nearest to the item (and shrinks the one before).
    void ScaleUpClosestElement();
    static void bind(Binder<DragManager>& b);
};

/// A place (or one slot of a place) that accepts the item of the same name.
class Dropitem : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    int sequence = -1;
    bool isTrancsperancy = false;
    bool isplaced = false;
    bool SetSibling = true;

    void Start() override;
    void OnDrop(PointerEventData& e) override;
    void CollectingObj(Object& item);
    static void bind(Binder<Dropitem>& b);
};

/// The record-player level: switch it on, hold the tone arm on the right channel for 2.5 s.
class RecordPlayerLevel : public Component {
public:
    Ref<Transform> disk, arm, switchBtn;
    float rotationSpeed = 0.1f;
    bool isOn = false;
    Ref<Slider> audioSlider;
    std::vector<Ref<AudioSource>> RecoderSounds;
    float SliderValue = 0;

    void Awake() override;
    void Update() override;
    void SwitchOnOff();
    void OnArmDrag();
    static void bind(Binder<RecordPlayerLevel>& b);
};

/// On the tone arm: times how long it stays on the right channel.
class CollisionDetection : public Component {
public:
    Ref<RecordPlayerLevel> recordPlayer;
    float timeCheck = 2.5f;
    bool isStaying = false;
    bool isCompleted = false;
    Ref<GameController> gameController;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void bind(Binder<CollisionDetection>& b);
};

/// A clear-out item: vanishes when dragged into an edge zone ("Right", "Left", "Top", "Bottom").
class Testingtrigger : public DraggableItem,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    int SiblingIndex = 0;
    bool isTriggered = false;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void bind(Binder<Testingtrigger>& b);
};

/// The level controller of the scene's main camera (null outside the game scene).
GameController* findGameController();

}  // namespace zentle
