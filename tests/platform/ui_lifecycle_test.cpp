// A component's Start runs before the first pointer event it receives, even when it was added in
// the middle of the frame's event dispatch.
#include <gtest/gtest.h>

#include "platform/loader.h"
#include "ui_fixture.h"

using namespace zentle;
using namespace zentle::uitest;

namespace {
class StartProbe : public Component, public IPointerUpHandler {
public:
    void Start() override { journal().push_back("probe.Start"); }
    void OnPointerUp(PointerEventData&) override { journal().push_back("probe.Up"); }
};
ZENTLE_COMPONENT(StartProbe)
}  // namespace

TEST(UiLifecycle, StartRunsBeforeTheFirstEventOfAComponentAddedDuringDispatch) {
    UiFixture f;
    Object* a = f.box("A", {540, 960}, {200, 200});
    auto* rec = a->add<Recorder>();
    rec->hook = [a](const std::string& ev, PointerEventData&) {
        if (ev == "Down") a->add<StartProbe>();
    };
    f.engine.step(1.0 / 60);
    journal().clear();
    // Press and lift within one frame: the probe is added by the press and hears the lift.
    Input::pushPointer({0, PointerPhase::Down, {540, 960}});
    Input::pushPointer({0, PointerPhase::Up, {540, 960}});
    f.engine.step(1.0 / 60);
    auto& j = journal();
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    ASSERT_LT(at("probe.Up"), static_cast<long>(j.size()));
    EXPECT_LT(at("A.Down"), at("probe.Start"));
    EXPECT_LT(at("probe.Start"), at("probe.Up"));
}

TEST(UiLifecycle, ChildrenOfACanvasInAFileAreLaidOutAgainstTheWholeCanvas) {
    Engine engine;
    std::string err;
    Template t;
    t.file = "canvas.json";
    t.root = Value::parseJson(R"({"name":"C","components":[{"type":"Canvas"}],"children":[
        {"name":"TopLeft","rect":{"anchor":[0,1],"pivot":[0,1],"size":[100,50]}},
        {"name":"Fill","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[-40,-40]}}]})", &err);
    Object* c = Loader::instantiate(t, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->find("TopLeft")->position().xy(), Vec2(0, 1920));
    EXPECT_EQ(c->find("Fill")->rect()->size(), Vec2(1040, 1880));
}
