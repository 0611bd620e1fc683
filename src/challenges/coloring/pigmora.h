#pragma once
// Pigmora: the paint canvas of the colouring challenge. A square picture in the world, under the
// outline of the picture being coloured; the player's fingers paint on it through ray casts from
// the camera, with a circle brush, stamps, flood fill or a tiled pattern. It keeps whole-picture
// snapshots for undo and redo, clears the picture, and hands out the finished picture (outline over
// colours). ColoringManager chooses colour, mode, size and textures.
//
// Buffers are 4 bytes a pixel (red, green, blue, alpha), row 0 at the bottom; pixel (x, y) starts
// at byte (x + texWidth * y) * 4. Painting works on `pixels`; the shown texture gets them at most
// once a frame, only when something changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "challenges/coloring/touches.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace zentle {

class ColoringManager;
class Camera;
class QuadRenderer;

/// A whole picture kept for undo, in little memory: a run of equal pixels (a flat fill, the empty
/// paper) is stored once with its length, anything else pixel by pixel. Restoring gives back the
/// exact bytes. Copies share the stored words.
class PixelSnapshot {
public:
    PixelSnapshot() = default;
    /// rgba: 4 bytes a pixel.
    explicit PixelSnapshot(const std::vector<uint8_t>& rgba);
    /// The picture's bytes into `rgba` (resized to fit).
    void restoreInto(std::vector<uint8_t>& rgba) const;
    size_t pixelCount() const { return m_pixels; }
    /// Bytes the snapshot holds.
    size_t storedBytes() const { return m_words ? m_words->size() * sizeof(uint32_t) : 0; }

private:
    // Blocks, each a header word and its pixels: a run (high bit set, the length below) has one
    // pixel, a literal block (the count) has that many.
    std::shared_ptr<const std::vector<uint32_t>> m_words;
    size_t m_pixels = 0;
};

class Pigmora : public Component {
public:
    static inline Handle<Pigmora> instance;

    // Input.
    bool enableMouse = true, enableTouch = false;
    // Colours and sizes.
    Color32 paintColor{255, 0, 0, 255};
    Color32 clearColor{255, 255, 255, 255};
    int brushSize = 24;
    int brushSizeMin = 1, brushSizeMax = 64;
    float brushAlphaStrength = 0.5f;
    bool useAdditiveColors = true;
    int drawMode = 0;  // 0 brush, 1 stamps, 2 fill, 3 pattern
    // Where paint may go.
    bool useLockArea = false;
    bool useMaskLayerOnly = false;
    bool useThreshold = false;
    int paintThreshold = 128;
    bool canDrawOnBlack = true;
    bool connectBrushStokes = true;
    // History.
    bool undoEnabled = false;
    int limit = 10;
    // Set-up.
    bool createCanvasMesh = true;
    std::string targetTexture = "_MainTex";
    bool useCustomBrushes = true, useCustomBrushAlpha = true;
    int selectedBrush = 0, selectedPattern = 0;
    bool useCrayonPattern = false, useGlitterPattern = false;
    int texWidth = 1000, texHeight = 1000;
    float distanceLimit = 5;
    int previousRandIndex = 1;
    std::string inputPhase;  // "", "Began", "Moved"

    std::vector<std::shared_ptr<Texture>> customBrushes;   // stamps
    std::vector<std::shared_ptr<Texture>> customPatterns;
    std::shared_ptr<Texture> crayonTexture, glitterTexture;
    /// Children 0..3 get the picture's corners: bottom-left, upper-left, upper-right, bottom-right.
    Ref<Transform> scaleArea;
    /// Shows the outline above the painting (the material's "_MaskTex").
    Ref<QuadRenderer> outlineRenderer;
    /// Outline pictures "Coloring/0" .. "Coloring/<pictureCount - 1>" in the colouring scene.
    int pictureCount = 25;
    std::string outlinePath = "Coloring/";

    // Buffers.
    /// maskPixels is the outline at the canvas's size, written by setOutline (the outline fills
    /// keep a plane of it; an outline written into it directly is read afresh at every fill).
    std::vector<uint8_t> pixels, clearPixels, maskPixels, lockMaskPixels;
    std::vector<uint8_t> customBrushBytes, patternBrushBytes, crayonBrushBytes, glitterBrushBytes;
    int customBrushWidth = 0, customBrushHeight = 0, customPatternWidth = 0, customPatternHeight = 0;
    int crayonWidth = 0, crayonHeight = 0, glitterWidth = 0, glitterHeight = 0;
    std::vector<uint8_t> undoPixels, redoPixels;
    std::vector<PixelSnapshot> pixelList;
    int currentIndex = 0;
    bool saveLastState = false, canRedoLastPixels = false, isClearImage = false;

    std::shared_ptr<Texture> tex;        // the shown painting
    std::shared_ptr<Material> material;  // "_MainTex" = tex, "_MaskTex" = outline
    std::string activeScene;

    // Mode and size.
    void SetDrawModeBrush() { drawMode = 0; }
    void SetDrawModeShapes() { drawMode = 1; }
    void SetDrawModeFill() { drawMode = 2; }
    void SetDrawModePattern() { drawMode = 3; }
    void SetBrushSize(int n) { brushSize = n; }
    // Textures into byte buffers.
    void ReadCurrentCustomBrush();
    void ReadCurrentCustomPattern();
    void ReadCrayonPattern();
    void ReadGlitterPattern();

    // Painting at pixel (x, y).
    void DrawCircle(int x, int y);
    void DrawCustomBrush(int x, int y);
    void DrawPatternCircle(int x, int y);
    void DrawLine(Vec2 from, Vec2 to);             // circle brush
    void DrawLineWithBrush(Vec2 from, Vec2 to);    // stamps
    void DrawLineWithPattern(Vec2 from, Vec2 to);
    void FloodFill(int x, int y);
    void FloodFillWithTreshold(int x, int y);
    void FloodFillMaskOnly(int x, int y);
    void FloodFillMaskOnlyWithThreshold(int x, int y);
    /// The region a brush stroke from (x, y) stays in, in lockMaskPixels (fills do not use it).
    void CreateAreaLockMask(int x, int y);
    /// The fill that the settings choose (threshold, outline layer).
    void fillAt(int x, int y);

    /// What a stroke needs when it starts at pixel (x, y) on the canvas: the undo snapshot, and the
    /// lock mask in lock-area mode for the modes that paint through it (a fill never does).
    void strokeStarts(int x, int y);
    /// A finger lifted: the painting is the one redo shows at the end of the history.
    void strokeEnds();

    // History and clearing.
    void savePixelsForRedoUndo();
    void DoUndo();
    void DoReDO();
    void ClearImage();
    bool canUndo() const;
    bool canRedo() const;

    /// The finished picture: the outline over the colours, white where neither has any.
    std::shared_ptr<Texture> getResultantTexture();
    /// Saves the finished picture, the outline and a small icon as PNGs under the player's data
    /// folder ("Coloring/Works/..."); returns the finished picture's path, "" on failure.
    std::string SaveWork();

    /// Pixel buffers to the shown texture (when they changed) and the done button up.
    void applyChanges();
    Color32 pixelAt(int x, int y) const;
    void setOutline(std::shared_ptr<Texture> outline);
    /// Allocates every canvas-sized buffer for a w x h picture (transparent) and its texture.
    void setCanvasSize(int w, int h);
    int pictureNumber() const { return m_picture; }
    /// Counts the frames in which the player's painting changed (starts at 0).
    uint64_t changeCount() const { return m_changeCount; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void bind(Binder<Pigmora>& b);

private:
    bool rayToPixel(Vec2 screen, Vec2& px) const;
    bool uiBlocks() const;
    void randomSwatch();
    void updateUndoButtons();
    void touchIsValid();
    void touchPaint();
    void mousePaint();
    void paintAt(const Touch& t, Vec2 px);
    Color32 brushColorAt(size_t offset, int x, int y) const;
    bool allowed(size_t pixelIndex) const { return !useLockArea || lockMaskPixels[pixelIndex] == 1; }
    void markChanged(int x0, int y0, int x1, int y1);
    void markAllChanged() { markChanged(0, 0, texWidth - 1, texHeight - 1); }
    void showBuffer(const std::vector<uint8_t>& src);
    void showSnapshot(const PixelSnapshot& snapshot);
    void pushHistory(PixelSnapshot snapshot, bool adjustIndex);
    struct Span {
        int y, x0, x1, dy;
    };
    template <class Test, class Take>
    bool scanRegion(int x, int y, const Test& test, Take take, int bounds[4]);
    template <class Same>
    void fillFrom(int x, int y, const uint8_t* source, Same same);
    template <class Same>
    void fillOverOutline(int x, int y, Same same, uint64_t key);
    template <class Test>
    void fillMarking(int x, int y, const Test& test, uint8_t* marks, uint8_t mark);
    bool outlineStart(int x, int y, uint32_t& s) const;
    bool m_outlineLoaded = false;   // maskPixels came from setOutline
    uint64_t m_outlineVersion = 0;  // counts the outlines set
    std::vector<uint8_t> m_plane;   // the outline fill's test, worked out once per outline and key
    uint64_t m_planeKey = 0, m_planeOutline = ~uint64_t{0};
    uint8_t m_planeMark = 255;
    void summariseOutline();
    std::vector<uint32_t> m_blockColour;  // per sixteen pixels of the outline: the first one's colour
    std::vector<uint32_t> m_blockRun;     // where all sixteen are that colour: the blocks on from here that are too
    void fillSpan(int y, int x0, int x1);
    bool solidFill() const;
    uint8_t nextVisitMark();
    /// The redo picture is kept lazily: "the painting as it is now" until the painting changes, or
    /// the snapshot that the next stroke took of that same painting.
    void settleRedo();
    const std::vector<uint8_t>& redoPicture();
    enum class Redo { Buffer, Painting, Snapshot };
    Redo m_redo = Redo::Buffer;
    PixelSnapshot m_redoSnapshot;
    std::vector<Span> m_spans;      // the fill's work list, kept between fills
    std::vector<uint8_t> m_visit;   // a fill's visited marks: the pixels that hold this fill's mark
    uint8_t m_visitMark = 0;
    void buildMesh();

    ColoringManager* manager() const;
    Handle<ColoringManager> m_manager;
    TouchTracker m_touches;
    std::vector<Vec2> pixelUVs, pixelUVOlds;  // per finger id (20)
    bool wentOutside = false;
    bool ThereWasATouch = false;
    Vec2 m_touchStart;
    bool onInk(Vec2 px) const;  // a line of the outline lies under that picture pixel
    Vec2 m_downPixel;        // the picture pixel under the finger when it went down
    bool m_downHit = false;  // it went down on the picture
    int m_changed[4] = {0, 0, -1, -1};  // x0, y0, x1, y1 of what changed this frame
    bool m_hasChange = false;
    bool m_quiet = false;
    uint64_t m_changeCount = 0;
    int m_picture = 0;
    std::shared_ptr<Texture> m_outline;
    std::vector<int> m_blocked;  // fingers that came down on the user interface
};

}  // namespace zentle
