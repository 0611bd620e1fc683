// What a frame costs: a scene of 2,000 objects with and without 1,000 running tweens (measured
// in the same run, so the two can be compared), and copying a 300-object template.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"

using namespace zentle;

namespace {

/// A small per-frame behaviour, so that the scene has Update work like a real one.
class BenchSpin : public Component {
public:
    float speed = 30;
    void Update() override {
        Vec3 e = object().localEulerAngles();
        e.z += speed * Time::deltaTime();
        object().setLocalEulerAngles(e);
    }
    static void bind(Binder<BenchSpin>& b) { b.field("speed", &BenchSpin::speed); }
};
ZENTLE_COMPONENT(BenchSpin)

constexpr int kObjects = 2000;
constexpr int kTweens = 1000;
constexpr int kTemplateObjects = 300;
constexpr double kDt = 1.0 / 60;

// Seconds per frame of the last run of each scene benchmark, for the ratio printed at the end.
double g_plainFrame = 0, g_tweenedFrame = 0;
// Seconds per copy of the template, and per building the same objects in code.
double g_copy = 0, g_inCode = 0;

std::vector<Object*> buildScene(Engine& engine) {
    std::vector<Object*> all;
    all.reserve(kObjects);
    // 100 roots of 19 children each: 2,000 objects, every one with a behaviour.
    for (int r = 0; r < 100; ++r) {
        Object* root = engine.createObject("Root" + std::to_string(r));
        root->add<BenchSpin>();
        all.push_back(root);
        for (int c = 0; c < 19; ++c) {
            Object* o = engine.createObject("Item" + std::to_string(c), root);
            o->setLocalPosition({static_cast<float>(c * 10), 0, 0});
            o->add<BenchSpin>()->speed = static_cast<float>(c);
            all.push_back(o);
        }
    }
    return all;
}

double timeFrames(benchmark::State& state, Engine& engine) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) engine.step(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

double secondsPerIteration(benchmark::State& state, std::chrono::steady_clock::time_point t0) {
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void perItem(benchmark::State& state, const char* name, int n) {
    state.counters[name] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FramePlain(benchmark::State& state) {
    Engine engine;
    buildScene(engine);
    engine.run(0.1);  // every Start has run
    g_plainFrame = timeFrames(state, engine);
    perItem(state, "per_object", kObjects);
}
BENCHMARK(BM_FramePlain)->Unit(benchmark::kMicrosecond);

void BM_FrameTweened(benchmark::State& state) {
    Engine engine;
    std::vector<Object*> all = buildScene(engine);
    for (int i = 0; i < kTweens; ++i) {
        Object* o = all[static_cast<size_t>(i) * 2];
        // Endless, so that all of them keep running however long the measurement takes.
        if (i % 2) tween::moveLocalY(o, 50, 0.5f + 0.001f * i).ease("spring").loop(LoopType::PingPong);
        else tween::scale(o, 1.2f, 1.0f).ease("linear").loop(LoopType::PingPong);
    }
    engine.run(0.1);
    if (tween::count() != kTweens) state.SkipWithError("tweens did not all start");
    g_tweenedFrame = timeFrames(state, engine);
    perItem(state, "per_object", kObjects);
    perItem(state, "per_tween", kTweens);
}
BENCHMARK(BM_FrameTweened)->Unit(benchmark::kMicrosecond);

Value templateEntry(const std::string& name, int children) {
    Value o = Value::object();
    o.set("name", name);
    o.set("pos", Value::array({Value(1.0), Value(2.0)}));
    Value comp = Value::object();
    comp.set("type", "BenchSpin");
    comp.set("speed", 5);
    o.set("components", Value::array({comp}));
    if (children > 0) {
        Value kids = Value::array();
        for (int i = 0; i < children; ++i) kids.push(templateEntry(name + "_" + std::to_string(i), 0));
        o.set("children", kids);
    }
    return o;
}

void BM_CopyTemplate300(benchmark::State& state) {
    Engine engine;
    // A root with 23 groups of 12 items: 1 + 23 + 276 = 300 objects.
    Template t;
    t.file = "bench_template.json";
    t.root = templateEntry("Level", 0);
    Value groups = Value::array();
    for (int g = 0; g < 23; ++g) groups.push(templateEntry("Group" + std::to_string(g), 12));
    t.root.set("children", groups);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Object* root = Loader::instantiate(t, nullptr);
        if (!root) {
            state.SkipWithError("template copy failed");
            break;
        }
        engine.destroyImmediate(root);
    }
    g_copy = secondsPerIteration(state, t0);
    perItem(state, "per_object", kTemplateObjects);
}
BENCHMARK(BM_CopyTemplate300)->Unit(benchmark::kMicrosecond);

// The peer of the copy: the same 300 objects and behaviours made in code, without a file.
void BM_BuildInCode300(benchmark::State& state) {
    Engine engine;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Object* root = engine.createObject("Level");
        root->add<BenchSpin>()->speed = 5;
        for (int g = 0; g < 23; ++g) {
            Object* group = engine.createObject("Group" + std::to_string(g), root);
            group->add<BenchSpin>()->speed = 5;
            for (int i = 0; i < 12; ++i) {
                Object* o = engine.createObject("Group" + std::to_string(g) + "_" + std::to_string(i), group);
                o->setLocalPosition({1, 2, 0});
                o->add<BenchSpin>()->speed = 5;
            }
        }
        engine.destroyImmediate(root);
    }
    g_inCode = secondsPerIteration(state, t0);
    perItem(state, "per_object", kTemplateObjects);
}
BENCHMARK(BM_BuildInCode300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_plainFrame > 0 && g_tweenedFrame > 0) {
        std::printf("frame with %d tweens / frame without: %.2f (%.1f ns per tween on top of %.1f ns per object)\n", kTweens,
                    g_tweenedFrame / g_plainFrame, (g_tweenedFrame - g_plainFrame) * 1e9 / kTweens,
                    g_plainFrame * 1e9 / kObjects);
    }
    if (g_copy > 0 && g_inCode > 0) {
        std::printf("copy of a %d-object template / the same built in code: %.2f (%.1f ns per object copied)\n",
                    kTemplateObjects, g_copy / g_inCode, g_copy * 1e9 / kTemplateObjects);
    }
    benchmark::Shutdown();
    return 0;
}
