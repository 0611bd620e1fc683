// Look-ups a frame makes: Camera::main in a scene of 2,000 objects against the walk of the object
// tree by tag that it replaces, Engine::findWithTag answering from memory against the same call
// after a change to the tree (so it walks), and going over a node's children against indexing them directly
// (measured in the same run, so the two of each pair can be compared).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/world/camera.h"

using namespace zentle;

namespace {

constexpr int kRoots = 100, kChildren = 19;  // 2,000 objects
double g_main = 0, g_walk = 0, g_range = 0, g_index = 0, g_tagKept = 0, g_tagWalk = 0;

void buildScene(Engine& engine) {
    for (int r = 0; r < kRoots; ++r) {
        Object* root = engine.createObject("Root" + std::to_string(r));
        for (int c = 0; c < kChildren; ++c) engine.createObject("Item" + std::to_string(c), root);
    }
    // The main camera last in the tree, as a scene's camera often is after its canvases.
    Object* cam = engine.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->add<Camera>();
    engine.createObject("Side Camera")->add<Camera>();
}

double perIteration(benchmark::State& state, std::chrono::steady_clock::time_point t0) {
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_CameraMain(benchmark::State& state) {
    Engine engine;
    buildScene(engine);
    if (!Camera::main()) state.SkipWithError("no main camera");
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
    g_main = perIteration(state, t0);
}
BENCHMARK(BM_CameraMain);

// The peer: what Camera::main cost before, a walk of every object by tag.
void BM_CameraByTreeWalk(benchmark::State& state) {
    Engine engine;
    buildScene(engine);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Camera* found = nullptr;
        for (Object* o : engine.findAllWithTag("MainCamera"))
            if (auto* c = o->get<Camera>(); c && c->isActiveAndEnabled()) {
                found = c;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
    g_walk = perIteration(state, t0);
}
BENCHMARK(BM_CameraByTreeWalk);

void BM_FindWithTagRemembered(benchmark::State& state) {
    Engine engine;
    buildScene(engine);
    if (!engine.findWithTag("MainCamera")) state.SkipWithError("no main camera");
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(engine.findWithTag("MainCamera"));
    g_tagKept = perIteration(state, t0);
}
BENCHMARK(BM_FindWithTagRemembered);

// The peer: the same call with the tree marked changed before each, so every call walks.
void BM_FindWithTagAfterAChange(benchmark::State& state) {
    Engine engine;
    buildScene(engine);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Object::treeChanged();
        benchmark::DoNotOptimize(engine.findWithTag("MainCamera"));
    }
    g_tagWalk = perIteration(state, t0);
}
BENCHMARK(BM_FindWithTagAfterAChange);

void BM_ChildrenRange(benchmark::State& state) {
    Engine engine;
    Object* root = engine.createObject("Root");
    for (int c = 0; c < 200; ++c) engine.createObject("Item", root);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        size_t n = 0;
        for (Object* c : root->children()) n += c->childCount() + 1;
        benchmark::DoNotOptimize(n);
    }
    g_range = perIteration(state, t0);
}
BENCHMARK(BM_ChildrenRange);

void BM_ChildrenByIndex(benchmark::State& state) {
    Engine engine;
    Object* root = engine.createObject("Root");
    for (int c = 0; c < 200; ++c) engine.createObject("Item", root);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        size_t n = 0;
        for (size_t i = 0; i < root->childCount(); ++i) n += root->child(i)->childCount() + 1;
        benchmark::DoNotOptimize(n);
    }
    g_index = perIteration(state, t0);
}
BENCHMARK(BM_ChildrenByIndex);

}  // namespace

int main(int argc, char** argv) {
    Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_main > 0 && g_walk > 0)
        std::printf("Camera::main / walking %d objects by tag: %.4f (%.0f ns against %.0f ns)\n", kRoots * (kChildren + 1) + 2,
                    g_main / g_walk, g_main * 1e9, g_walk * 1e9);
    if (g_tagKept > 0 && g_tagWalk > 0)
        std::printf("findWithTag remembered / walking %d objects: %.4f (%.0f ns against %.0f ns)\n",
                    kRoots * (kChildren + 1) + 2, g_tagKept / g_tagWalk, g_tagKept * 1e9, g_tagWalk * 1e9);
    if (g_range > 0 && g_index > 0)
        std::printf("going over 200 children as a list / by index: %.2f\n", g_range / g_index);
    benchmark::Shutdown();
    return 0;
}
