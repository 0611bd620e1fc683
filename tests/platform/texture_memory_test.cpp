// Pictures and the memory they hold: a file picture lets its pixels go once the renderer has
// them unless the game reads them, and has them again, unchanged and without reading the file,
// whenever asked; a scene swap
// keeps what both scenes use; parsed templates do not pile up over a long session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/sdl_renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

class TextureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        m_dir = fs::temp_directory_path() / ("zentle_texture_memory_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Items");
        fs::create_directories(m_dir / "Scenes");
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
        // A 6 x 4 picture with a different colour in every pixel.
        auto t = Texture::create(6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) t->setPixel(x, y, {uint8_t(x * 40), uint8_t(y * 60), 90, uint8_t(255 - x)});
        m_original = t->pixels();
        EXPECT_TRUE(t->savePng((m_dir / "Items" / "cup.png").string()));
    }
    void TearDown() override {
        Resources::setAssetDir(m_oldAssets);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static void draw(OffscreenTarget& target, const std::shared_ptr<Texture>& tex) {
        DrawList l;
        const Vec2 corners[4] = {{0, 0}, {0, 1920}, {1080, 1920}, {1080, 0}};
        const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        l.addQuad(tex, corners, uvs, Color::white());
        target.render(l);
    }
    void writeScene(const std::string& name, const std::vector<std::string>& sprites) {
        std::string objects;
        for (size_t i = 0; i < sprites.size(); ++i)
            objects += std::string(i ? "," : "") + "{\"name\": \"P" + std::to_string(i) +
                       "\", \"components\": [{\"type\": \"Image\", \"sprite\": \"" + sprites[i] + "\"}]}";
        std::ofstream(m_dir / "Scenes" / (name + ".json")) << "{\"name\": \"" << name << "\", \"objects\": [" << objects << "]}";
    }
    Engine engine;
    fs::path m_dir;
    std::string m_oldAssets;
    std::vector<Color32> m_original;
};

}  // namespace

TEST_F(TextureMemoryTest, AFilePictureLetsItsPixelsGoOnceDrawnUnlessTheGameReadsThem) {
    // What the game does with the picture before and after it is first drawn, and whether its
    // pixels stay in memory after a second draw.
    struct Case {
        const char* what;
        bool readBefore, writeBefore, readAfter;
        bool residentAfterDraw, residentAtEnd;
    };
    const Case cases[] = {
        {"only drawn", false, false, false, false, false},
        {"read before the first draw (a hit-test mask)", true, false, false, true, true},
        {"painted on before the first draw", false, true, false, true, true},
        {"read after it was drawn", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tex = Texture::load("Items/cup");
        ASSERT_TRUE(tex);
        EXPECT_TRUE(tex->resident());
        EXPECT_FALSE(tex->pixelsKept());
        if (c.readBefore) {
            EXPECT_EQ(tex->getPixel(2, 1), m_original[1 * 6 + 2]);
        }
        if (c.writeBefore) {
            tex->setPixel(0, 0, {1, 2, 3, 4});
            tex->apply();
        }
        OffscreenTarget target(54, 96);
        ASSERT_TRUE(target.ok());
        draw(target, tex);
        EXPECT_EQ(tex->resident(), c.residentAfterDraw);
        if (c.readAfter) {
            // Decoded again from the file: the very same pixels.
            EXPECT_EQ(tex->pixels(), m_original);
        }
        draw(target, tex);
        EXPECT_EQ(tex->resident(), c.residentAtEnd);
        if (c.writeBefore) {
            EXPECT_EQ(tex->getPixel(0, 0), (Color32{1, 2, 3, 4}));
        }
    }
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(TextureMemoryTest, LetGoPixelsComeBackForEveryReaderAndTheScreenIsUnchanged) {
    auto tex = Texture::load("Items/cup");
    ASSERT_TRUE(tex);
    OffscreenTarget window(54, 96);
    draw(window, tex);
    const PixelImage first = window.read();
    ASSERT_FALSE(tex->resident());

    // A second renderer (a share picture, a capture) needs the whole picture again.
    DrawList l;
    const Vec2 corners[4] = {{0, 0}, {0, 1920}, {1080, 1920}, {1080, 0}};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    l.addQuad(tex, corners, uvs, Color::white());
    const PixelImage capture = renderToImage(l, 54, 96);
    EXPECT_EQ(capture.pixels, first.pixels);

    // Encoding and reading give the file's pixels.
    std::vector<uint8_t> png;
    EXPECT_TRUE(tex->encodePng(png));
    auto again = Texture::decodePng(png.data(), png.size(), "again");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels(), m_original);
    draw(window, tex);
    EXPECT_EQ(window.read().pixels, first.pixels);
}

TEST_F(TextureMemoryTest, LetGoPixelsComeBackAsLoadedWhateverBecameOfTheFile) {
    const fs::path file = m_dir / "Items" / "cup.png";
    auto writePicture = [&](int w, int h, Color32 c) { EXPECT_TRUE(Texture::create(w, h, c)->savePng(file.string())); };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"removed", [&] { fs::remove(file); }},
        {"replaced by another picture of its size", [&] { writePicture(6, 4, {255, 0, 0, 255}); }},
        {"replaced by a larger picture", [&] { writePicture(60, 40, {0, 0, 255, 255}); }},
        {"replaced by a file that is no picture", [&] { std::ofstream(file) << "not a PNG"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Color32> pixels = m_original;
        auto t = Texture::create(6, 4);
        t->setPixels(pixels);
        ASSERT_TRUE(t->savePng(file.string()));
        auto tex = Texture::load("Items/cup");
        ASSERT_TRUE(tex);
        OffscreenTarget target(54, 96);
        draw(target, tex);
        ASSERT_FALSE(tex->resident());
        EXPECT_GT(Texture::census().packedBytes, 0u);
        c.change();
        Log::clear();
        EXPECT_EQ(tex->getPixel(2, 1), m_original[1 * 6 + 2]);
        EXPECT_EQ(tex->pixels(), m_original);
        EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0];
        tex.reset();  // the next load reads the file as it is now
    }
}

// A masked item (an alpha hit-test threshold) is only read on a touch, after its first draw let
// the pixels go; its file is gone by then, and the first touch still finds the item.
TEST_F(TextureMemoryTest, AMaskedPictureIsGrabbedAtTheFirstTouchAfterItsFileWentAway) {
    Object* canvas = engine.createObject("Canvas");
    canvas->add<Canvas>();
    Object* cup = engine.createObject("Cup", canvas);
    cup->ensureRect().sizeDelta = {300, 200};
    cup->setPosition({540, 960, 0});
    auto* image = cup->add<Image>();
    image->sprite = Sprite::load("Items/cup");
    image->alphaHitTestMinimumThreshold = 0.5f;
    auto* finger = cup->add<uitest::Recorder>();
    ASSERT_TRUE(finger);
    uitest::journal().clear();
    engine.step(1.0 / 60);
    OffscreenTarget target(54, 96);
    draw(target, image->sprite->texture);
    ASSERT_FALSE(image->sprite->texture->resident());

    // Gone, and a see-through picture in its place: a read of the file would miss the cup.
    fs::remove(m_dir / "Items" / "cup.png");
    EXPECT_TRUE(Texture::create(6, 4, {0, 0, 0, 0})->savePng((m_dir / "Items" / "cup.png").string()));
    Input::pushPointer({0, PointerPhase::Down, {540, 960}});
    engine.step(1.0 / 60);
    Input::pushPointer({0, PointerPhase::Up, {540, 960}});
    engine.step(1.0 / 60);
    EXPECT_EQ(uitest::journal(), (std::vector<std::string>{"Cup.Enter", "Cup.Down", "Cup.Up", "Cup.Click", "Cup.Exit"}));
    EXPECT_TRUE(image->sprite->texture->resident());
}

TEST_F(TextureMemoryTest, WholePicturesWrittenAfterThePixelsWereLetGoAreTaken) {
    std::vector<Color32> green(24, Color32{0, 200, 0, 255});
    std::vector<uint8_t> blue(24 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = 200, blue[i + 3] = 255;
    struct Case {
        const char* what;
        std::function<void(Texture&)> write;
        Color32 expect;
    };
    const Case cases[] = {
        {"setPixels", [&](Texture& t) { t.setPixels(green); }, {0, 200, 0, 255}},
        {"setPixelsRaw", [&](Texture& t) { t.setPixelsRaw(blue.data(), blue.size()); }, {0, 0, 200, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tex = Texture::load("Items/cup");
        OffscreenTarget target(54, 96);
        draw(target, tex);
        ASSERT_FALSE(tex->resident());
        Log::clear();
        c.write(*tex);
        tex->apply();
        EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0];
        EXPECT_TRUE(tex->resident());
        EXPECT_TRUE(tex->pixelsKept());
        EXPECT_EQ(tex->getPixel(5, 3), c.expect);
        // What was written is what is drawn.
        draw(target, tex);
        const PixelImage shown = target.read();
        EXPECT_EQ(shown.at(27, 48), c.expect);
        tex.reset();
    }
    // A wrong size is still refused, naming the size the picture has.
    auto tex = Texture::load("Items/cup");
    OffscreenTarget target(54, 96);
    draw(target, tex);
    Log::clear();
    tex->setPixels(std::vector<Color32>(23));
    EXPECT_TRUE(Log::contains("setPixels expects 24 pixels, got 23"));
    tex->setPixelsRaw(blue.data(), 12);
    EXPECT_TRUE(Log::contains("setPixelsRaw expects 96 bytes, got 12"));
    EXPECT_EQ(tex->pixels(), m_original);
}

TEST_F(TextureMemoryTest, PicturesMadeInCodeAreNeverLetGo) {
    auto tex = Texture::create(4, 4, {10, 20, 30, 255});
    OffscreenTarget target(54, 96);
    draw(target, tex);
    draw(target, tex);
    EXPECT_TRUE(tex->resident());
    EXPECT_EQ(tex->getPixel(3, 3), (Color32{10, 20, 30, 255}));
}

TEST_F(TextureMemoryTest, ASceneSwapKeepsThePicturesBothScenesUseAndFreesTheRest) {
    std::ofstream(m_dir / "Items" / "plate.png", std::ios::binary) << std::ifstream(m_dir / "Items" / "cup.png", std::ios::binary).rdbuf();
    writeScene("First", {"Items/cup", "Items/plate"});
    writeScene("Second", {"Items/cup"});
    ASSERT_TRUE(SceneManager::loadSceneNow("First"));
    std::weak_ptr<Texture> cup = Texture::load("Items/cup"), plate = Texture::load("Items/plate");
    ASSERT_FALSE(cup.expired());
    const uint64_t cupId = cup.lock()->id();

    ASSERT_TRUE(SceneManager::loadSceneNow("Second"));
    // The shared picture is the same texture, not freed and read again; the other one is gone.
    ASSERT_FALSE(cup.expired());
    EXPECT_EQ(cup.lock()->id(), cupId);
    EXPECT_TRUE(plate.expired());
}

TEST_F(TextureMemoryTest, TemplatesNoSceneAskedForLatelyAreDroppedFromTheCache) {
    writeScene("A", {});
    writeScene("B", {});
    writeScene("C", {});
    auto writeNote = [&](const char* name) { std::ofstream(m_dir / "Items" / "note.json") << "{\"name\": \"" << name << "\"}"; };
    auto noteName = [] { return Resources::loadTemplate("Items/note")->root.find("name")->asString(); };
    writeNote("first");
    ASSERT_TRUE(SceneManager::loadSceneNow("A"));
    EXPECT_EQ(noteName(), "first");
    // The file changes on disk; the cache answers while the template is in use.
    writeNote("second");
    ASSERT_TRUE(SceneManager::loadSceneNow("B"));
    EXPECT_EQ(noteName(), "first");
    // Two scene loads without a request: dropped, read again.
    ASSERT_TRUE(SceneManager::loadSceneNow("C"));
    ASSERT_TRUE(SceneManager::loadSceneNow("A"));
    EXPECT_EQ(noteName(), "second");
}
