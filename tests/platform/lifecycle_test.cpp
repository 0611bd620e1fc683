/*
 * Builds object trees from JSON templates or straight through an Engine, then checks what the
 * platform did with them. Probe components append "label.callback" to the shared g_calls list, so
 * a test can compare the exact order of callbacks once a load, an activation or an engine step
 * returns. The remaining tests feed the loader bad input and compare error text, or check
 * positions and sibling order after reparenting and rect layout. Where a test expects something to
 * happen at the end of a frame, it has to call step or run first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/resources.h"

using namespace zentle;

namespace {

// Outlives each test because it is global; Lifecycle::SetUp empties it, and a test may clear it
// again midway to look at one phase alone.
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    std::string label;
    int count = 0;
    // Set from an object path in the template, and a path that finds nothing is a load error.
    Ref<Object> other;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    void bump() { ++count; }
    void add(int n) { count += n; }
    // The names given here are the only keys a template may set on a Probe, and the operation
    // names are what sendMessage and call look up.
    static void bind(Binder<Probe>& b) {
        b.field("label", &Probe::label).field("count", &Probe::count).field("other", &Probe::other);
        b.op("bump", &Probe::bump).op("add", &Probe::add);
    }
};
ZENTLE_COMPONENT(Probe)

class Quiet : public Component {};
// Overrides nothing, which makes it the counterexample to Probe for the hasUpdate flag.
ZENTLE_COMPONENT(Quiet)

Template makeTemplate(const std::string& json) {
    std::string err;
    Template t;
    t.file = "test.json";
    t.root = Value::parseJson(json, &err);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function that
    // returns a value.
    EXPECT_EQ(err, "");
    return t;
}

}  // namespace

class Lifecycle : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new engine, for each test, but the call list and the
    // log are global and must be emptied by hand.
    void SetUp() override { g_calls.clear(); Log::clear(); }
    Engine engine;
};

TEST_F(Lifecycle, AwakeRunsInsideTheCopyParentsFirstAndStartBeforeFirstUpdate) {
    // The kid's "." resolves to the root of the copy, which the test later compares with the root
    // pointer.
    auto t = makeTemplate(R"({"name":"Root","components":[{"type":"Probe","label":"root"}],
        "children":[{"name":"Kid","components":[{"type":"Probe","label":"kid","other":"."}]}]})");
    Object* root = Loader::instantiate(t, nullptr);
    ASSERT_NE(root, nullptr);
    // Awake and OnEnable run as a pair for one object before the next object gets its Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    EXPECT_EQ(root->child(0)->get<Probe>()->other.get(), root);
    g_calls.clear();
    engine.step(1.0 / 60);
    // Both Start calls come before either Update, rather than Start and Update alternating per
    // object.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Start", "kid.Start", "root.Update", "kid.Update"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    auto t = makeTemplate(R"({"name":"Root","active":false,"components":[{"type":"Probe","label":"r"}]})");
    Object* root = Loader::instantiate(t, nullptr);
    EXPECT_TRUE(g_calls.empty());
    root->setActive(true);
    // Both callbacks have run by the time setActive returns; no step is needed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    root->setActive(false);
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
    Object* o = engine.createObject("A");
    auto* p = o->add<Probe>();
    // The label is set after add, so anything logged during add has an empty prefix. That is why
    // the test compares just the last entry.
    p->label = "a";
    Handle<Probe> h(p);
    Handle<Object> ho(o);
    engine.destroy(o);
    EXPECT_TRUE(ho);  // still there during the frame
    // After this step o and p point at destroyed objects, so only the handles may be asked.
    engine.step(1.0 / 60);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(h);
    EXPECT_EQ(g_calls.back(), "a.OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
    Object* o = engine.createObject("A");
    Handle<Object> h(o);
    // The delay is 0.5 s: after 0.4 s the object must live, after 0.6 s in total it must be gone.
    engine.destroy(o, 0.5f);
    engine.run(0.4);
    EXPECT_TRUE(h);
    engine.run(0.2);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, OnlyTypesThatOverrideUpdateAreUpdated) {
    EXPECT_TRUE(typeOf<Probe>().hasUpdate);
    EXPECT_FALSE(typeOf<Quiet>().hasUpdate);
}

TEST_F(Lifecycle, OperationsByNameAndUnknownOperationLogs) {
    Object* o = engine.createObject("A");
    auto* p = o->add<Probe>();
    EXPECT_TRUE(o->sendMessage("bump"));
    EXPECT_TRUE(p->call("add", Value(4)));
    // 1 from bump plus 4 from add. The first went through the object, the second straight to the
    // component.
    EXPECT_EQ(p->count, 5);
    EXPECT_FALSE(o->sendMessage("nothing"));
    EXPECT_TRUE(Log::contains("No operation \"nothing\""));
}

TEST(LoaderErrors, NameFileObjectPathAndField) {
    Engine engine;
    struct Case { const char* json; const char* expect; };
    // Messages read file, object path, then component and field. A component whose type is unknown
    // is named by its index instead.
    const Case cases[] = {
        {R"({"name":"R","children":[{"name":"K","components":[{"type":"Probe","count":"x"}]}]})",
         "test.json: R/K: Probe.count: expected a number, found \"x\""},
        {R"({"name":"R","components":[{"type":"Nope"}]})", "test.json: R: components[0]: unknown component type \"Nope\""},
        {R"({"name":"R","components":[{"type":"Probe","colour":1}]})", "test.json: R: Probe.colour: unknown field of Probe"},
        {R"({"name":"R","components":[{"type":"Probe","other":"Missing/Thing"}]})",
         "test.json: R: Probe.other: no object at path \"Missing/Thing\""},
        {R"({"name":"R","pos":[1]})", "test.json: R: pos: expected a list of 2 to 3 numbers"},
        {R"({"name":"R","wobble":true})", "test.json: R: wobble: unknown key"},
    };
    for (auto& c : cases) {
        std::string err;
        Template t;
        t.file = "test.json";
        t.root = Value::parseJson(c.json, &err);
        LoadResult r = Loader::instantiateChecked(t, nullptr);
        // Fatal, since the next line reads errors[0].
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.errors[0].find(c.expect), std::string::npos) << r.errors[0];
        // One engine serves all the cases, so an object left by one case would also upset the
        // count in the next.
        EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0u) << "a failed copy leaves nothing behind";
    }
}

TEST(LoaderErrors, JsonSyntaxReportsLineAndColumn) {
    std::string err;
    // The closing brace on the third line stands where the list still needs a value.
    Value::parseJson("{\n  \"a\": [1,\n  }\n", &err);
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
}

TEST(Hierarchy, ReparentKeepsWorldPositionAndSiblingOrder) {
    Engine engine;
    Object* a = engine.createObject("A");
    a->setLocalPosition({100, 50, 0});
    a->setLocalScale({2, 2, 1});
    Object* b = engine.createObject("B");
    b->setLocalPosition({130, 70, 0});
    b->setParent(a, true);
    EXPECT_NEAR(b->position().x, 130, 1e-3);
    // A sits at x 100 with scale 2, so world 130 becomes (130 - 100) / 2 = 15 locally.
    EXPECT_NEAR(b->localPosition().x, 15, 1e-3);
    Object* c = engine.createObject("C", a);
    EXPECT_EQ(c->siblingIndex(), 1);
    c->setAsFirstSibling();
    EXPECT_EQ(a->child(0), c);
    // "#1" picks a child by index. C has just moved to index 0, which pushed B to 1.
    EXPECT_EQ(engine.findPath("A/#1"), b);
    EXPECT_EQ(engine.findPath("A/C"), c);
}

TEST(LoaderErrors, HugeNumbersAreAnErrorNotACrash) {
    std::string err;
    // 1e400 is beyond the range of a double (about 1.8e308), and the whole document is refused
    // rather than the number becoming infinity.
    Value v = Value::parseJson(R"({"name":"R","pos":[1e400, 0]})", &err);
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(err.empty());
}

TEST(LoaderRects, ARectWithoutPosSitsAtItsAnchors) {
    Engine engine;
    std::string err;
    Template t;
    t.file = "rect.json";
    t.root = Value::parseJson(R"({"name":"P","rect":{"size":[1000,2000]},"children":[
        {"name":"TopLeft","rect":{"anchor":[0,1],"pivot":[0,1],"size":[100,50]}},
        {"name":"Placed","pos":[30,40,0],"rect":{"anchor":[0,1],"size":[10,10]}},
        {"name":"Anchored","rect":{"anchor":[1,0],"pos":[-20,10],"size":[10,10]}}]})", &err);
    Object* p = Loader::instantiate(t, nullptr);
    ASSERT_NE(p, nullptr);
    // P spans -500..500 by -1000..1000 around its origin, so anchor (0,1) is its corner (-500,
    // 1000). The pivot is that same corner of the child, so its size adds no offset.
    EXPECT_EQ(p->find("TopLeft")->localPosition().xy(), Vec2(-500, 1000));
    EXPECT_EQ(p->find("Placed")->localPosition().xy(), Vec2(30, 40)) << "a plain pos is kept";
    // Anchor (1,0) is (500, -1000), and the rect's own pos is added to it: 500 - 20 = 480 and
    // -1000 + 10 = -990.
    EXPECT_EQ(p->find("Anchored")->localPosition().xy(), Vec2(480, -990));
}
