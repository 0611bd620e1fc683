#pragma once
// The cleaning stage of a level: the scene starts dirty and cleaning tools grow in one after
// another, the last child of the tool group first. A tool either erases a dirt picture pixel by
// pixel under the finger (erase mode) or, held over the zone named like it, fades a picture in
// (fade mode). When the first child's work is done the whole stage is hidden and the level goes
// on: with Cleaner the level's items pop in; with KeyboardCleaner a key grows in.
//
// Layout the stage relies on: the dirt group's children 0 and 1 are two alternative pictures
// (1 shows first, 0 replaces it when tool 0 grows in); its children from 2 on are dirt pieces
// that grow in at the start. The dirt group's parent is the whole stage. Each tool's child 0 is
// its progress icon. Zones are 2D triggers named like their tools; tools carry a trigger too.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

/// Erases (or paints) a private copy of a picture's texture in square brushes.
class TexturePainter : public Component {
public:
    Ref<Image> targetImage;
    Color drawColor{1, 1, 1, 0};
    Ref<GameController> gameController;
    std::shared_ptr<Texture> texture;
    Ref<Transform> rectTransform;
    std::vector<bool> paintedMask;  // [x + y * width]
    int totalPixels = 0;
    int paintedPixels = 0;

    /// Makes the picture's private copy; the cached original is never written.
    void InitializeTexture(Image* image, bool isAlpha);
    /// Brushes at the pointer's place on the picture (clamped to its edges).
    void Paint(const PointerEventData& e);
    void ApplyBrush(int x, int y);
    float ShowProgress() const;
    /// Brush half-size in texture pixels for the running level.
    int brushRadius() const;
    static void bind(Binder<TexturePainter>& b);
};

/// What Cleaner and KeyboardCleaner share: the order of tools and the end of the stage.
class CleaningStage : public Component {
public:
    Ref<GameController> GameControl;
    Ref<Transform> DustParticles;
    Ref<Transform> Tools;
    Ref<AudioSource> ToolSound;
    std::vector<std::shared_ptr<AudioClip>> ToolClips;

    void OnstartScaleAnim();
    void OnCleaned();
    /// Grows tool `tool` - 1 in after `delay` s; with 0, ends the stage after 1 s.
    void ToolActive(int tool, float delay);
    void ToolSoundPlay(bool play);

    template <class B>
    static void bindBase(B& b) {
        b.field("GameControl", &CleaningStage::GameControl)
            .field("DustParticles", &CleaningStage::DustParticles)
            .field("Tools", &CleaningStage::Tools)
            .field("ToolSound", &CleaningStage::ToolSound)
            .field("ToolClips", &CleaningStage::ToolClips)
            .op("OnstartScaleAnim", &CleaningStage::OnstartScaleAnim)
            .op("OnCleaned", &CleaningStage::OnCleaned)
            .op("ToolSoundPlay", &CleaningStage::ToolSoundPlay);
    }

protected:
    void startStage();
    /// Called with the tool number as ToolActive runs (after the picture swap of tool 1).
    virtual void swapPictures(int tool);
    /// What happens once the stage is hidden.
    virtual void afterCleaned() = 0;
};

/// The cleaning stage of a level whose items come in when it is clean.
class Cleaner : public CleaningStage {
public:
    static inline Handle<Cleaner> instance;
    void Awake() override;
    static void bind(Binder<Cleaner>& b);

protected:
    void afterCleaned() override;
};

/// The keyboard's cleaning stage: when it is clean the key grows in.
class KeyboardCleaner : public CleaningStage {
public:
    static inline Handle<KeyboardCleaner> instance;
    Ref<Transform> Key;

    void Awake() override;
    void CleanSpray();
    static void bind(Binder<KeyboardCleaner>& b);

protected:
    void swapPictures(int tool) override;
    void afterCleaned() override;
};

/// A cleaning tool; CleaningToolDrag reports to Cleaner, ToolDrag to KeyboardCleaner.
class CleaningTool : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<TexturePainter> Paint;
    Ref<Image> ImageTexture;
    bool isvibration = false;
    bool isAlpha = true;
    float ProgressCheck = 0.9f;
    Ref<Image> DustIcon;
    Vec2 pos{0, 0};
    bool isDone = false;
    bool istriggered = false;
    Color imgColor{1, 1, 1, 1};
    Ref<Transform> canvasRect;
    Ref<Transform> objectRect;
    Vec2 pointerOffset{0, 0};
    int bottomOffset = 0;
    float Progress = 0;

    void Awake() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void ObjDOne();
    void DeavtiveObje();

    template <class B>
    static void bindBase(B& b) {
        b.field("Paint", &CleaningTool::Paint)
            .field("ImageTexture", &CleaningTool::ImageTexture)
            .field("isvibration", &CleaningTool::isvibration)
            .field("isAlpha", &CleaningTool::isAlpha)
            .field("ProgressCheck", &CleaningTool::ProgressCheck)
            .field("bottomOffset", &CleaningTool::bottomOffset)
            .op("ObjDOne", &CleaningTool::ObjDOne)
            .op("DeavtiveObje", &CleaningTool::DeavtiveObje);
    }

protected:
    virtual CleaningStage* stage() const = 0;

private:
    void goHome();
    Image* ownImage() const;
    Vec3 m_homeLocal{0, 0, 0};
};

class CleaningToolDrag : public CleaningTool {
public:
    static void bind(Binder<CleaningToolDrag>& b);

protected:
    CleaningStage* stage() const override;
};

class ToolDrag : public CleaningTool {
public:
    static void bind(Binder<ToolDrag>& b);

protected:
    CleaningStage* stage() const override;
};

}  // namespace zentle
