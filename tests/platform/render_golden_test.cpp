// Small canvases built from templates, drawn by the scene renderer and the offscreen SDL renderer
// at 270 x 480, compared with pictures in tests/fixtures/golden/. ZENTLE_UPDATE_GOLDEN=1 writes
// them anew (look at them before committing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/resources.h"
#include "platform/ui/image.h"
#include "platform/value.h"

using namespace zentle;

namespace {

// The name serves as the golden picture's file name, the template's file name and the test's
// suffix, so it must be unique and hold only letters, digits and underscores.
struct GoldenCase {
    const char* name;
    const char* children;  // object entries under the canvas
};

// Sizes are in canvas units; at 270 x 480 a 1080 x 1920 canvas is drawn at a quarter, so 500 units
// become 125 pixels. In group_opacity the two squares sit 240 apart and are 500 wide, so they
// overlap by 260, where fading the group as one or each child alone could look different. In
// mask_clip the bar is twice as wide as its window, so its ends must be cut off.
const GoldenCase kCases[] = {
    {"rotated_scaled",
     R"([{"name": "Parent", "rot": [0, 0, 30], "rect": {"pos": [0, 0], "size": [500, 500]},
          "components": [{"type": "Image", "color": "#3366cc"}],
          "children": [{"name": "Kid", "rot": [0, 0, 20], "scale": [2, 0.5, 1],
                        "rect": {"pos": [0, 200], "size": [200, 200]},
                        "components": [{"type": "Image", "color": "#ee4444"}]}]}])"},
    {"radial_fill",
     R"([{"name": "Dial", "rect": {"pos": [0, 0], "size": [700, 700]},
          "components": [{"type": "Image", "color": "#22aa55", "fillMethod": "Radial360",
                          "fillOrigin": 2, "fillAmount": 0.25}]}])"},
    {"group_opacity",
     R"([{"name": "Group", "rect": {"pos": [0, 0], "size": [800, 800]},
          "components": [{"type": "CanvasGroup", "alpha": 0.5}],
          "children": [{"name": "Red", "rect": {"pos": [-120, 0], "size": [500, 500]},
                        "components": [{"type": "Image", "color": "#ff0000"}]},
                       {"name": "White", "rect": {"pos": [120, 0], "size": [500, 500]},
                        "components": [{"type": "Image", "color": "#ffffff"}]}]}])"},
    {"mask_clip",
     R"([{"name": "Window", "rect": {"pos": [0, 0], "size": [500, 500]},
          "components": [{"type": "Image", "color": "#ffffff"}, {"type": "Mask"}],
          "children": [{"name": "Bar", "rot": [0, 0, 15], "rect": {"pos": [0, 0], "size": [1000, 200]},
                        "components": [{"type": "Image", "color": "#8833cc"}]}]}])"},
    {"text",
     R"([{"name": "Panel", "rect": {"pos": [0, 0], "size": [900, 400]},
          "components": [{"type": "Image", "color": "#fff4e0"}],
          "children": [{"name": "Label", "rect": {"pos": [0, 0], "size": [860, 360]},
                        "components": [{"type": "Text", "text": "Zentle 42", "fontSize": 150, "color": "#334455"}]}]}])"},
};

// Writing and comparing both get their path here, so an update lands where the next run looks.
std::string goldenFile(const std::string& name) {
    return std::string(ZENTLE_TEST_FIXTURES) + "/golden/" + name + ".png";
}

// Builds a fresh engine for each case, so no objects carry over. The engine has to exist before
// the template is instantiated, and the scene is stepped once before its draw list is collected.
PixelImage renderCase(const GoldenCase& c) {
    EngineConfig cfg;
    cfg.assetDir = ZENTLE_TEST_ASSETS;  // the font
    Engine engine(cfg);
    std::string err;
    Template t;
    t.file = std::string(c.name) + ".json";
    // Wraps the case's array in a Canvas root object, so the entries become the canvas's children.
    t.root = Value::parseJson(std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": )") +
                                  c.children + "}",
                              &err);
    EXPECT_EQ(err, "") << c.name;
    LoadResult r = Loader::instantiateChecked(t, nullptr);
    // Loader errors fail the test but don't stop it, so the picture is still drawn and compared.
    for (auto& e : r.errors) ADD_FAILURE() << c.name << ": " << e;
    // An image's own "type" field cannot be told apart from the component's in a file.
    if (Object* dial = engine.findPath("Canvas/Dial")) dial->get<Image>()->type = ImageType::Filled;
    engine.step(1.0 / 60);
    DrawList list;
    buildDrawList(list);
    // Set after the list is built, so the background is this colour whatever buildDrawList left
    // there.
    list.clearColor = {0.9f, 0.92f, 0.95f, 1};
    return renderToImage(list, 270, 480);
}

}  // namespace

class RenderGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(RenderGolden, MatchesThePicture) {
    const GoldenCase& c = GetParam();
    const PixelImage got = renderCase(c);
    ASSERT_EQ(got.width, 270);
    const std::string file = goldenFile(c.name);
    std::string err;
    // Only the exact value 1 writes pictures. The test then reports itself as skipped, because a
    // picture just written has been compared with nothing.
    if (const char* u = std::getenv("ZENTLE_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        ASSERT_TRUE(got.savePng(file, &err)) << err;
        GTEST_SKIP() << "wrote " << file;
    }
    PixelImage want;
    ASSERT_TRUE(PixelImage::loadPng(file, want, &err)) << err << " (run with ZENTLE_UPDATE_GOLDEN=1 to create it)";
    // The loop below uses got's index on both pictures, so a different size has to stop the test
    // here.
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) {
        const Color32 a = got.pixels[i], b = want.pixels[i];
        // The channels are subtracted as int, so a darker pixel gives a negative difference, not a
        // wrapped one.
        for (int d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
            sum += std::abs(d);
            worst = std::max(worst, std::abs(d));
        }
    }
    // Averages over channels, not pixels: 270 x 480 x 4 = 518400 values. One channel off by 40
    // hardly moves this mean but still fails the limit on worst, while a slight shift over the
    // whole picture is caught by the mean.
    const double mean = sum / (static_cast<double>(got.pixels.size()) * 4);
    const std::string out = ::testing::TempDir() + "golden_" + c.name + ".png";
    // The condition is the reverse of the two checks below and must change with them, so the
    // picture their messages name exists whenever one fails.
    if (mean >= 2 || worst >= 40) got.savePng(out);
    EXPECT_LT(mean, 2) << c.name << ": mean channel difference; this run's picture: " << out;
    EXPECT_LT(worst, 40) << c.name << ": largest channel difference; this run's picture: " << out;
}

// Makes one test per case and names it after the case, so a single scene can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Scenes, RenderGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& i) { return std::string(i.param.name); });
