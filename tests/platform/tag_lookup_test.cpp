// Engine::findWithTag remembers its answers: after any change to the tree it gives what a fresh
// walk gives, and while nothing changes it answers without walking.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

/// What a walk of the whole tree finds first.
Object* walked(Engine& e, const std::string& tag) {
    auto all = e.findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

/// Two roots: First (Untagged) with children Plain (Untagged) and Shiny ("Gem"), then Second ("Gem").
/// "Gem" finds Shiny; "Ruby" finds nothing.
struct Tree {
    explicit Tree(Engine& e) {
        first = e.createObject("First");
        plain = e.createObject("Plain", first);
        shiny = e.createObject("Shiny", first);
        shiny->setTag("Gem");
        second = e.createObject("Second");
        second->setTag("Gem");
    }
    Object *first, *plain, *shiny, *second;
};

class TagLookup : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zentle_tag_lookup_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Scenes");
        std::ofstream(m_dir / "Scenes" / "Rubies.json")
            << R"({"name":"Rubies","objects":[{"name":"Box","children":[{"name":"Ruby","tag":"Ruby"}]}]})";
        std::ofstream(m_dir / "Scenes" / "Bare.json") << R"({"name":"Bare","objects":[{"name":"Floor"}]})";
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
        Resources::clearCache();
    }
    void TearDown() override {
        Resources::setAssetDir(m_oldAssets);
        Resources::clearCache();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    std::string m_oldAssets;
};

}  // namespace

TEST_F(TagLookup, EveryKindOfChangeGivesWhatAFreshWalkGives) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Tree&)> change;
        std::string expected;  // name of the object "Gem" or "Ruby" finds after the change ("" none)
        const char* tag = "Gem";
    };
    std::unique_ptr<Object> held;  // an object taken out of the tree, freed after its case
    const Case cases[] = {
        {"a tag set on an earlier object", [](Engine&, Tree& t) { t.plain->setTag("Gem"); }, "Plain"},
        {"the found object's tag taken away", [](Engine&, Tree& t) { t.shiny->setTag("Untagged"); }, "Second"},
        {"a tag that found nothing now set", [](Engine&, Tree& t) { t.second->setTag("Ruby"); }, "Second", "Ruby"},
        {"an object made and put first", [](Engine& e, Tree& t) {
             auto own = std::make_unique<Object>("Fresh");
             own->setTag("Gem");
             Object* raw = own.get();
             t.first->adoptChild(std::move(own), 0);
             e.awaken(raw);
         }, "Fresh"},
        {"destroyed at the end of the frame", [](Engine& e, Tree& t) {
             e.destroy(t.shiny);
             e.step(1.0 / 60);
         }, "Second"},
        {"destroyed at once", [](Engine& e, Tree& t) { e.destroyImmediate(t.shiny); }, "Second"},
        {"its parent destroyed", [](Engine& e, Tree& t) { e.destroyImmediate(t.first); }, "Second"},
        {"taken out of the tree", [&](Engine&, Tree& t) { held = t.first->releaseChild(t.shiny); }, "Second"},
        {"re-parented under a later root", [](Engine&, Tree& t) { t.shiny->setParent(t.second); }, "Second"},
        {"made a root (last)", [](Engine&, Tree& t) { t.shiny->setParent(nullptr); }, "Second"},
        {"a later root moved first", [](Engine&, Tree& t) { t.second->setSiblingIndex(0); }, "Second"},
        {"the found object deactivated", [](Engine&, Tree& t) { t.shiny->setActive(false); }, "Second"},
        {"its parent deactivated", [](Engine&, Tree& t) { t.first->setActive(false); }, "Second"},
        {"a later root kept across loads (kept objects come first)", [](Engine& e, Tree& t) {
             e.dontDestroyOnLoad(t.second);
         }, "Second"},
        {"a scene loaded in place of the old one", [](Engine&, Tree&) {
             ASSERT_TRUE(SceneManager::loadSceneNow("Bare"));
         }, ""},
        {"a scene loaded beside it", [](Engine&, Tree&) {
             ASSERT_TRUE(SceneManager::loadSceneNow("Rubies", true));
         }, "Ruby", "Ruby"},
        {"a scene load at the end of the frame", [](Engine& e, Tree&) {
             SceneManager::loadScene("Rubies");
             e.step(1.0 / 60);
         }, "Ruby", "Ruby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        SceneManager::setBuildList({"Rubies", "Bare"});
        Tree tree(engine);
        // Remember a hit and a miss first.
        ASSERT_EQ(engine.findWithTag("Gem"), tree.shiny);
        ASSERT_EQ(engine.findWithTag("Ruby"), nullptr);
        c.change(engine, tree);
        Object* found = engine.findWithTag(c.tag);
        EXPECT_EQ(found, walked(engine, c.tag));
        EXPECT_EQ(found ? found->name : "", c.expected);
        // And the other tag still agrees with a walk.
        const char* other = std::string(c.tag) == "Gem" ? "Ruby" : "Gem";
        EXPECT_EQ(engine.findWithTag(other), walked(engine, other));
        held.reset();
    }
}

TEST_F(TagLookup, ReactivatingAnEarlierObjectFindsItAgain) {
    Engine engine;
    Tree tree(engine);
    tree.plain->setTag("Gem");
    tree.first->setActive(false);
    ASSERT_EQ(engine.findWithTag("Gem"), tree.second);
    tree.first->setActive(true);
    EXPECT_EQ(engine.findWithTag("Gem"), tree.plain);
    EXPECT_EQ(engine.findWithTag("Gem"), walked(engine, "Gem"));
}

TEST_F(TagLookup, AnUnchangedTreeAnswersWithoutWalking) {
    Engine engine;
    Tree tree(engine);
    engine.findWithTag("Gem");
    engine.findWithTag("Ruby");
    const uint64_t walks = engine.tagWalks();
    // Frames, moves and renames leave which object a tag finds alone.
    engine.run(0.5);
    tree.shiny->setLocalPosition({3, 4, 0});
    tree.plain->name = "Renamed";
    tree.second->setTag("Gem");  // the same tag again
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(engine.findWithTag("Gem"), tree.shiny);
        ASSERT_EQ(engine.findWithTag("Ruby"), nullptr);
    }
    EXPECT_EQ(engine.tagWalks(), walks);
    // One change costs one walk per tag asked for, then answers are remembered again.
    tree.shiny->setActive(false);
    EXPECT_EQ(engine.findWithTag("Gem"), tree.second);
    EXPECT_EQ(engine.findWithTag("Gem"), tree.second);
    EXPECT_EQ(engine.tagWalks(), walks + 1);
}
