// The colouring canvas's fill against OpenCV's cv::floodFill on the same pictures, in one process:
// a whole blank canvas, a region inside ring and spoke outlines, and the sky of colouring picture 0
// as the scene fills it (the outline layer, tolerance 128; plain, crayon and glitter). Both fills
// are first run once and their pixels compared; then each is timed, one fill an iteration (the
// clock runs around the fill alone), and the summary prints the medians and canvas / OpenCV.
// OpenCV gets what it can fill: the painting's red, green and blue for the plain fills, the
// outline's alpha with a fixed range for the outline fill; its mask is painted in the fill's
// colours for the comparison. The last line is a whole tap as the scene runs it (undo snapshot,
// fill, upload, the lift) against OpenCV's fill of the same region.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "challenges/coloring/pigmora.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace {

using namespace zentle;
// The thread's own processor time: on a shared machine the wall clock also counts the time other
// programs had the core.
struct Clock {
    using time_point = double;
    static double now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

constexpr int kSize = 1000;
constexpr Color32 kInk{59, 51, 85, 255};

std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> s;
    return s;
}
double seconds(double a, double b) { return b - a; }
void record(benchmark::State& state, const std::string& name, double s) {
    state.SetIterationTime(s);
    samples()[name].push_back(s);
}

struct Case {
    std::string name;
    int x, y;
    bool outline;  // the outline layer with a tolerance, as the scene fills
    int texture;   // 0 plain, 1 crayon, 2 glitter
};

const Case kCases[] = {
    {"whole 1000 x 1000 canvas", 500, 500, false, 0},
    {"inside ring and spoke outlines", 500, 270, false, 0},
    {"sky of picture 0 (outline, 128)", 500, 960, true, 0},
    {"sky of picture 0, crayon", 500, 960, true, 1},
    {"sky of picture 0, glitter", 500, 960, true, 2},
};

// The painting for a case: blank, or rings and spokes of ink.
std::vector<uint8_t> paintingFor(const Case& c) {
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0);
    if (c.name.find("ring") == std::string::npos) return px;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x - 500.f, dy = y - 500.f, d = std::hypot(dx, dy);
            bool ink = false;
            for (float r : {160.f, 300.f, 440.f}) ink = ink || std::fabs(d - r) < 4;
            const float angle = std::atan2(dy, dx);
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 3.14159265f / 4 - angle;
                const float across = std::fabs(std::sin(a)) * d;
                if ((d < 160 || d > 300) && std::cos(a) > 0 && across < 3) ink = true;
            }
            if (ink) std::memcpy(&px[(static_cast<size_t>(x) + static_cast<size_t>(kSize) * y) * 4], &kInk, 4);
        }
    return px;
}

struct Bench {
    Engine engine;
    Pigmora* p = nullptr;
    std::shared_ptr<Texture> outline, crayon, glitter;

    Bench() {
        Resources::setAssetDir(ZENTLE_BENCH_ASSETS);
        p = engine.createObject("Canvas")->add<Pigmora>();
        p->setCanvasSize(kSize, kSize);
        outline = Texture::load("Coloring/0");
        p->crayonTexture = Texture::load("Coloring/Textures/crayon");
        p->glitterTexture = Texture::load("Coloring/Textures/glitter");
        p->ReadCrayonPattern();
        p->ReadGlitterPattern();
        p->useAdditiveColors = false;
    }
    void setUp(const Case& c) {
        p->pixels = paintingFor(c);
        if (c.outline && outline) p->setOutline(outline);
        else p->maskPixels.assign(p->pixels.size(), 0);
        p->useMaskLayerOnly = p->useThreshold = c.outline;
        p->paintThreshold = 128;
        p->useCrayonPattern = c.texture == 1;
        p->useGlitterPattern = c.texture == 2;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

Color32 shade(int i) { return {static_cast<uint8_t>(255 - i % 7), static_cast<uint8_t>(122 + i % 5), 122, 255}; }

// What OpenCV is given for a case, and its fill (the call that is timed).
struct Peer {
    cv::Mat image;  // 3 channels (the painting) or 1 (the outline's alpha)
    cv::Mat mask;   // with a border of one pixel, as OpenCV wants it
    bool outline = false;
    cv::Point seed;

    Peer(const Case& c, const Pigmora& p) : outline(c.outline), seed(c.x, c.y) {
        if (outline) {
            cv::Mat rgba(kSize, kSize, CV_8UC4, const_cast<uint8_t*>(p.maskPixels.data()));
            cv::extractChannel(rgba, image, 3);
        } else {
            cv::Mat rgba(kSize, kSize, CV_8UC4, const_cast<uint8_t*>(p.pixels.data()));
            cv::cvtColor(rgba, image, cv::COLOR_RGBA2RGB);
        }
        mask = cv::Mat::zeros(kSize + 2, kSize + 2, CV_8UC1);
    }
    // The region in the mask only (for the pixel check, and the outline fill that paints nothing).
    int fillMask() {
        const int flags = 4 | cv::FLOODFILL_MASK_ONLY | (1 << 8) | (outline ? cv::FLOODFILL_FIXED_RANGE : 0);
        const double range = outline ? 128 : 0;
        return cv::floodFill(image, mask, seed, cv::Scalar(), nullptr, cv::Scalar::all(range), cv::Scalar::all(range), flags);
    }
    // The fill as timed: in place for the painting, into the mask for the outline.
    int fill(Color32 c) {
        if (outline) return fillMask();
        return cv::floodFill(image, seed, cv::Scalar(c.r, c.g, c.b), nullptr, cv::Scalar(), cv::Scalar(), 4);
    }
};

// The canvas's colour at (x, y): the paint colour, or through the crayon's or glitter's texel.
Color32 fillColour(const Pigmora& p, int x, int y) {
    const Color32 c = p.paintColor;
    if (p.useCrayonPattern) {
        const size_t o = (static_cast<size_t>(x % p.crayonWidth) + static_cast<size_t>(p.crayonWidth) * (y % p.crayonHeight)) * 4;
        return {c.r, c.g, c.b, p.crayonBrushBytes[o + 3]};
    }
    if (p.useGlitterPattern) {
        const size_t o = (static_cast<size_t>(x % p.glitterWidth) + static_cast<size_t>(p.glitterWidth) * (y % p.glitterHeight)) * 4;
        const uint8_t* g = &p.glitterBrushBytes[o];
        if (g[0] == 255 || g[1] == 255 || g[2] == 255) return {255, 255, 255, g[3]};
        return {c.r, c.g, c.b, g[3]};
    }
    return c;
}

struct Check {
    long region = 0, differ = 0;
};
std::map<std::string, Check>& checks() {
    static std::map<std::string, Check> c;
    return c;
}

// Both fills once from the case's picture: OpenCV's region painted in the canvas's colours must
// be the canvas's picture, pixel for pixel.
void checkCase(const Case& c) {
    Bench& b = bench();
    b.setUp(c);
    b.p->paintColor = shade(0);
    Peer peer(c, *b.p);
    const int region = peer.fillMask();
    std::vector<uint8_t> expected = b.p->pixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (peer.mask.at<uint8_t>(y + 1, x + 1)) {
                const Color32 col = fillColour(*b.p, x, y);
                std::memcpy(&expected[(static_cast<size_t>(x) + static_cast<size_t>(kSize) * y) * 4], &col, 4);
            }
    b.p->fillAt(c.x, c.y);
    Check& k = checks()[c.name];
    k.region = region;
    for (size_t i = 0; i < expected.size(); i += 4) k.differ += std::memcmp(&expected[i], &b.p->pixels[i], 4) != 0;
}

void CanvasFill(benchmark::State& state, Case c) {
    checkCase(c);
    Bench& b = bench();
    b.setUp(c);
    int i = 0;
    for (auto _ : state) {
        b.p->paintColor = shade(++i);  // a new colour each time, so that every fill has work
        const auto t0 = Clock::now();
        b.p->fillAt(c.x, c.y);
        record(state, "canvas " + c.name, seconds(t0, Clock::now()));
    }
}

// The first outline fill after a new picture or start colour also works out the outline's test
// for the whole picture (a plain stretch of it at once): a tolerance that changes every time
// makes every fill a first one.
void FirstOutlineFill(benchmark::State& state, Case c) {
    Bench& b = bench();
    b.setUp(c);
    int i = 0;
    for (auto _ : state) {
        b.p->paintColor = shade(++i);
        b.p->paintThreshold = 128 + (i & 1);
        const auto t0 = Clock::now();
        b.p->fillAt(c.x, c.y);
        record(state, "first " + c.name, seconds(t0, Clock::now()));
    }
    b.p->paintThreshold = 128;
}

void OpenCvFill(benchmark::State& state, Case c) {
    Bench& b = bench();
    b.setUp(c);
    Peer peer(c, *b.p);
    // For the outline fill OpenCV paints nothing; its mask painted into the picture in the
    // canvas's colours is timed as well (the colours laid out beforehand).
    cv::Mat picture(kSize, kSize, CV_8UC4, b.p->pixels.data());
    cv::Mat colours(kSize, kSize, CV_8UC4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Color32 col = fillColour(*b.p, x, y);
            std::memcpy(colours.ptr(y, x), &col, 4);
        }
    const cv::Mat region = peer.mask(cv::Rect(1, 1, kSize, kSize));
    int i = 0;
    for (auto _ : state) {
        if (peer.outline) peer.mask.setTo(0);
        const Color32 col = shade(++i);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(peer.fill(col));
        const auto t1 = Clock::now();
        record(state, "opencv " + c.name, seconds(t0, t1));
        if (peer.outline) {
            colours.copyTo(picture, region);
            samples()["opencv+paint " + c.name].push_back(seconds(t0, Clock::now()));
        }
    }
}

// A tap as the scene's finger makes it: the stroke's start (undo snapshot; no lock mask for a
// fill), the fill, the lift and the upload to the shown texture.
void WholeTap(benchmark::State& state, Case c) {
    Bench& b = bench();
    b.setUp(c);
    b.p->undoEnabled = true;
    b.p->limit = 12;
    b.p->useLockArea = true;
    b.p->drawMode = 2;
    int i = 0;
    for (auto _ : state) {
        b.p->paintColor = shade(++i);
        const auto t0 = Clock::now();
        b.p->strokeStarts(c.x, c.y);
        b.p->fillAt(c.x, c.y);
        b.p->strokeEnds();
        b.p->applyChanges();
        record(state, "tap " + c.name, seconds(t0, Clock::now()));
    }
    b.p->undoEnabled = b.p->useLockArea = false;
    b.p->pixelList.clear();
    b.p->currentIndex = 0;
}

void registerAll() {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark(("CanvasFill/" + c.name).c_str(), CanvasFill, c)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenCvFill/" + c.name).c_str(), OpenCvFill, c)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    for (const Case& c : kCases)
        if (c.outline) benchmark::RegisterBenchmark(("WholeTap/" + c.name).c_str(), WholeTap, c)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstOutlineFill/sky", FirstOutlineFill, kCases[2])->UseManualTime()->Unit(benchmark::kMillisecond);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void summary() {
    std::printf("\nfill against OpenCV %s (medians; ratio canvas / OpenCV, targets: fill <= 0.8, tap <= 3)\n", CV_VERSION);
    for (const Case& c : kCases) {
        auto& s = samples();
        if (!s.count("canvas " + c.name) || !s.count("opencv " + c.name)) continue;
        const double mc = median(s["canvas " + c.name]), mo = median(s["opencv " + c.name]);
        const Check& k = checks()[c.name];
        std::printf("fill %-34s %8ld px  canvas %7.3f ms  OpenCV %7.3f ms  ratio %5.2f  %ld differing pixels\n", c.name.c_str(),
                    k.region, mc * 1e3, mo * 1e3, mc / mo, k.differ);
        if (s.count("opencv+paint " + c.name)) {
            const double mp = median(s["opencv+paint " + c.name]);
            std::printf("     %-34s %8s     OpenCV and its mask painted in  %7.3f ms  ratio %5.2f\n", "", "", mp * 1e3, mc / mp);
        }
        if (s.count("tap " + c.name)) {
            const double mt = median(s["tap " + c.name]);
            std::printf("tap  %-34s %8ld px  tap    %7.3f ms  OpenCV %7.3f ms  ratio %5.2f\n", c.name.c_str(), k.region,
                        mt * 1e3, mo * 1e3, mt / mo);
        }
        if (s.count("first " + c.name)) {
            const double mf = median(s["first " + c.name]);
            // A new picture or start colour: the fill also works out the outline's test.
            std::printf("fill %-34s %8ld px  canvas %7.3f ms  OpenCV %7.3f ms  ratio %5.2f\n", "the same, first on a new colour",
                        k.region, mf * 1e3, mo * 1e3, mf / mo);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    for (const auto& [name, k] : checks())
        if (k.differ != 0) return 1;  // a fill that paints other pixels is no faster fill
    return 0;
}
