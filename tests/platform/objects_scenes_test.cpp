// Finding objects, template copies under a parent, scene loads of every kind, and the clocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "ui_fixture.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Shows whether Awake ran and whether it ran after the fields were filled in: computed is ten
// times the seed only if both hold. The seed in a test must not be 0, or the result would look the
// same as no Awake at all.
class Marker : public Component {
public:
    int computed = 0;
    int seed = 0;
    void Awake() override { computed = seed * 10; }
    static void bind(Binder<Marker>& b) { b.field("seed", &Marker::seed); }
};
ZENTLE_COMPONENT(Marker)

Template templateOf(const std::string& json) {
    std::string err;
    Template t;
    t.file = "copy.json";
    t.root = Value::parseJson(json, &err);
    EXPECT_EQ(err, "");
    return t;
}

}  // namespace

TEST(ObjectTags, EqualityAndContains) {
    Engine engine;
    Object* o = engine.createObject("Ring");
    o->setTag("Item Ring");
    struct Case {
        const char* probe;
        bool equal, contains;
    };
    // The probe is looked for inside the tag, not the other way round, so the longer "Item Ring
    // Gold" fails. Both checks are case sensitive, as "item" shows.
    for (const Case& c : {Case{"Item Ring", true, true}, Case{"Item", false, true}, Case{"Ring", false, true},
                          Case{"item", false, false}, Case{"Item Ring Gold", false, false}, Case{"", false, true}}) {
        EXPECT_EQ(o->compareTag(c.probe), c.equal) << c.probe;
        EXPECT_EQ(o->tagContains(c.probe), c.contains) << c.probe;
    }
    o->setTag("Gem");  // tags change at run time
    EXPECT_TRUE(o->compareTag("Gem"));
}

TEST(ObjectFind, TagsAndTypesFindActiveObjectsOnly) {
    Engine engine;
    Object* shown = engine.createObject("Shown");
    Object* hidden = engine.createObject("Hidden", shown);
    Object* camera = engine.createObject("Camera");
    shown->setTag("Piece");
    hidden->setTag("Piece");
    camera->setTag("MainCamera");
    hidden->setActive(false);
    // Added while its object is inactive, so the plain type search must miss it and only the
    // search with true may return it.
    auto* marker = hidden->add<Marker>();

    EXPECT_EQ(engine.findWithTag("Piece"), shown);
    EXPECT_EQ(engine.findAllWithTag("Piece"), std::vector<Object*>{shown});
    EXPECT_EQ(engine.mainCameraObject(), camera);
    EXPECT_EQ(engine.findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Marker>(true), marker);

    hidden->setActive(true);
    // The parent is listed before its child.
    EXPECT_EQ(engine.findAllWithTag("Piece"), (std::vector<Object*>{shown, hidden}));
    EXPECT_EQ(engine.findObjectOfType<Marker>(), marker);
    shown->setActive(false);  // takes its child along
    // Hidden was switched on just above, yet it isn't found: an object under an inactive parent
    // counts as inactive.
    EXPECT_EQ(engine.findWithTag("Piece"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Marker>(), nullptr);
    camera->setActive(false);
    // The tag is still in place; being inactive is enough to drop the camera from the lookup.
    EXPECT_EQ(engine.mainCameraObject(), nullptr);
}

TEST(ObjectFind, ACopyUnderAParentIsItsLastChildAndAwakeHasRunWhenItReturns) {
    Engine engine;
    Object* parent = engine.createObject("Board");
    engine.createObject("First", parent);
    parent->setLocalPosition({100, 0, 0});
    // One template serves both copies below, so instantiating must not use it up.
    const Template t = templateOf(R"({"name":"Piece","pos":[5,0,0],"components":[{"type":"Marker","seed":4}],
        "children":[{"name":"Shadow"}]})");
    Object* copy = Loader::instantiate(t, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    // First already holds index 0.
    EXPECT_EQ(copy->siblingIndex(), 1);
    EXPECT_FLOAT_EQ(copy->position().x, 105);  // the file's position is local to the parent
    // Seed 4 times 10, with no engine step in between.
    EXPECT_EQ(copy->get<Marker>()->computed, 40);
    EXPECT_EQ(engine.findPath("Board/Piece/Shadow"), copy->child(0));
    Object* second = Loader::instantiate(t, parent);
    EXPECT_NE(second, copy);
    // A second copy with the same name is appended as well; sibling names need not be unique.
    EXPECT_EQ(second->siblingIndex(), 2);
}

// Runs each test against three small scene files in a temporary asset directory, with Loading as
// the active scene. The files must exist and the asset directory must be set before the first
// load, which fixes the order of steps in SetUp.
class SceneLoads : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        // The process id keeps test processes running side by side out of each other's directory.
        m_dir = fs::temp_directory_path() / ("zentle_scene_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Scenes");
        // Home.json, for example, holds one object named HomeRoot, so a test can tell from the
        // root's name which scenes are loaded. Each stream is a temporary that closes at the end
        // of its statement, so the text is on disk before anything loads it.
        for (const char* name : {"Loading", "Home", "Extra"})
            std::ofstream(m_dir / "Scenes" / (std::string(name) + ".json"))
                << R"({"name":")" << name << R"(","objects":[{"name":")" << name << R"(Root"}]})";
        // Read before it is replaced, as TearDown has to put it back for tests that run later in
        // the same process.
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
        // The position in this list is the build index: Loading 0, Home 1, Extra 2.
        SceneManager::setBuildList({"Loading", "Home", "Extra"});
        // Takes effect at once, unlike loadScene, so a test starts with its scene in place without
        // stepping a frame.
        ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
    }
    void TearDown() override {
        Resources::setAssetDir(m_oldAssets);
        std::error_code ec;
        // The error_code overload doesn't throw, so a failed cleanup can't break the test run.
        fs::remove_all(m_dir, ec);
    }
    // Queued scene loads land at the end of this step, so tests call it between asking for a load
    // and checking the result.
    void frame() { engine.step(1.0 / 60); }
    Engine engine;
    fs::path m_dir;
    std::string m_oldAssets;
};

TEST_F(SceneLoads, ByIndexAtTheEndOfTheFrameKeepingKeptObjects) {
    EXPECT_EQ(SceneManager::buildIndexOf("Home"), 1);
    // A handle rather than a pointer, because the load destroys this object and the test asks
    // about it afterwards.
    Handle<Object> loadingRoot(engine.find("LoadingRoot"));
    Object* kept = engine.createObject("Music");
    engine.dontDestroyOnLoad(kept);
    Handle<Object> keptHandle(kept);

    SceneManager::loadScene(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Loading") << "loads wait for the end of the frame";
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_EQ(SceneManager::activeScene()->buildIndex(), 1);
    EXPECT_FALSE(loadingRoot);
    EXPECT_TRUE(keptHandle);
    EXPECT_NE(engine.find("HomeRoot"), nullptr);
    // Compares pointers: the kept object itself comes through the load, not a copy of it.
    EXPECT_EQ(engine.findPath("Music"), kept);

    // The build list ends at index 2. A bad index is logged and the active scene stays as it was.
    SceneManager::loadScene(7);
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_TRUE(Log::contains("No scene at build index 7"));
}

TEST_F(SceneLoads, AdditiveKeepsTheActiveSceneAndReloadMakesItAfresh) {
    SceneManager::loadScene("Home");
    frame();
    // The second argument makes the load additive.
    SceneManager::loadScene("Extra", true);
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_NE(engine.find("HomeRoot"), nullptr);
    EXPECT_NE(engine.find("ExtraRoot"), nullptr);

    // The rebuilt scene has a root of the same name, so only a handle to the old one can show that
    // it was replaced.
    Handle<Object> oldHome(engine.find("HomeRoot"));
    SceneManager::reloadActiveScene();
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_FALSE(oldHome) << "a reload builds the scene again";
    EXPECT_NE(engine.find("HomeRoot"), nullptr);
    EXPECT_EQ(engine.find("ExtraRoot"), nullptr) << "a plain load replaces additive scenes too";
}

TEST_F(SceneLoads, AsyncLoadReportsProgressThenLands) {
    auto progress = SceneManager::loadSceneAsync("Extra");
    EXPECT_FALSE(progress->isDone);
    // One frame must leave the load partway, with progress strictly between 0 and 1 and the old
    // scene still active.
    frame();
    EXPECT_FALSE(progress->isDone);
    EXPECT_GT(progress->progress, 0.0f);
    EXPECT_LT(progress->progress, 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
    // The cap of five frames makes a load that never finishes fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 5 && !progress->isDone; ++i) frame();
    EXPECT_TRUE(progress->isDone);
    EXPECT_FLOAT_EQ(progress->progress, 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Extra");
}

TEST(Clock, FrameCountAndFixedStepsInDoublePrecision) {
    Engine engine;
    // The clocks are static and may have moved in earlier tests, so everything below is measured
    // from these starting values.
    const long frames0 = Time::frameCount();
    const double fixed0 = Time::fixedTime();
    const int frames = 60 * 60 * 10;  // ten minutes at 60 Hz
    for (int i = 0; i < frames; ++i) engine.step(1.0 / 60);
    // 36000 frames of 1/60 s, which is 600 s of game time.
    EXPECT_EQ(Time::frameCount() - frames0, frames);
    // The fixed clock is a count of steps times the step: no drift from adding floats.
    const double steps = (Time::fixedTime() - fixed0) / Time::fixedDeltaTime();
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    // Fixed time moves in whole steps and can lag behind the frames by part of one, hence a
    // tolerance of one step.
    EXPECT_NEAR(Time::fixedTime() - fixed0, 600.0, Time::fixedDeltaTime() + 1e-9);
}

TEST(Selection, ThePressedObjectIsTheSelectedOneUntilAPressElsewhere) {
    uitest::UiFixture ui;
    Object* a = ui.box("A", {300, 960}, {200, 200});
    a->add<uitest::Recorder>();
    EXPECT_EQ(ui.events().currentSelected(), nullptr);
    ui.finger(PointerPhase::Down, {300, 960});
    ui.finger(PointerPhase::Up, {300, 960});
    EXPECT_EQ(ui.events().currentSelected(), a);
    // The box sits around (300, 960) and is 200 wide and high, so this press is well outside it.
    ui.finger(PointerPhase::Down, {900, 200});  // nothing there
    ui.finger(PointerPhase::Up, {900, 200});
    EXPECT_EQ(ui.events().currentSelected(), nullptr);
    ui.events().setSelected(a);
    ui.engine.destroy(a);
    // Destroying waits for the end of the frame, so the selection is checked after a step.
    ui.engine.step(1.0 / 60);
    EXPECT_EQ(ui.events().currentSelected(), nullptr) << "a destroyed selection reads as none";
}
