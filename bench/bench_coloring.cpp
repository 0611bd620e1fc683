// The colouring canvas at its real size (1000 x 1000): what a tap or a stroke costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "challenges/coloring/pigmora.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace {

using namespace zentle;

// A canvas with a ring outline: a fill inside covers about an eighth of the picture, one outside
// the rest.
struct Canvas {
    Engine engine;
    Pigmora* p;
    Canvas() {
        p = engine.createObject("Canvas")->add<Pigmora>();
        p->setCanvasSize(1000, 1000);
        auto outline = Texture::create(1000, 1000);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                if (std::fabs(std::hypot(x - 500.f, y - 500.f) - 200.f) < 7) outline->setPixel(x, y, {59, 51, 85, 255});
        p->setOutline(outline);
        p->useMaskLayerOnly = p->useThreshold = true;
        p->useAdditiveColors = false;
        p->undoEnabled = true;
        p->limit = 12;
    }
};

void FillOutsideTheRing(benchmark::State& state) {
    Canvas c;
    uint8_t shade = 0;
    for (auto _ : state) {
        c.p->paintColor = {255, shade++, 122, 255};
        c.p->fillAt(20, 20);
        c.p->applyChanges();
    }
}
BENCHMARK(FillOutsideTheRing)->Unit(benchmark::kMillisecond);

void StrokeInsideTheLines(benchmark::State& state) {
    Canvas c;
    c.p->useLockArea = true;
    c.p->brushSize = 10;
    for (auto _ : state) {
        c.p->savePixelsForRedoUndo();
        c.p->CreateAreaLockMask(500, 500);
        c.p->DrawLine({350, 450}, {650, 550});
        c.p->applyChanges();
    }
}
BENCHMARK(StrokeInsideTheLines)->Unit(benchmark::kMillisecond);

void UndoAndRedo(benchmark::State& state) {
    Canvas c;
    for (int i = 0; i < 12; ++i) c.p->savePixelsForRedoUndo();
    for (auto _ : state) {
        c.p->DoUndo();
        c.p->DoReDO();
        c.p->applyChanges();
    }
}
BENCHMARK(UndoAndRedo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
