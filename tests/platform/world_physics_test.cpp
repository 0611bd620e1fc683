/*
 * Steps an engine by hand and checks what the 2D physics reports and where it moves things.
 * Recorder components append their callbacks to one shared list, and take() returns that list and
 * empties it, so a check sees only what happened since the last take. The usual round is to change
 * an object, step once and compare the events, mostly in exact order. Other tests read positions
 * and velocities or ask which colliders lie at a point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/world/physics2d.h"

using namespace zentle;

namespace {

std::vector<std::string> g_events;

/// Writes every physics callback as "<object>:<Kind>:<other object>".
class Recorder : public Component {
public:
    // When set, the handler asks for the other object's destruction from inside the callback,
    // while the step may still have events to send.
    bool destroyOtherOnEnter = false;
    void OnTriggerEnter2D(Collider2D* o) override {
        log("Enter", o);
        if (destroyOtherOnEnter) Engine::get().destroy(&o->object());
    }
    void OnTriggerStay2D(Collider2D* o) override { log("Stay", o); }
    void OnTriggerExit2D(Collider2D* o) override { log("Exit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        log("Hit", c.other);
        lastHit = c;
    }
    // A copy, so a test can read it after the callback has returned. The colliders it points to
    // must still be alive then.
    Collision2D lastHit;

private:
    void log(const char* kind, Collider2D* o) { g_events.push_back(object().name + ":" + kind + ":" + o->object().name); }
};

// Makes its object the root of a canvas, which puts the objects below it in the canvas's own
// space, measured in pixels.
class TestCanvas : public Component, public CanvasRoot {};

// One engine step of this length runs one physics step, which lets the tests count Stay events per
// step.
constexpr double kStep = 1.0 / 60;

class World2D : public ::testing::Test {
protected:
    // The list outlives each test's engine, so events left by the test before are dropped here.
    void SetUp() override { g_events.clear(); }
    // Size and trigger flag are set after the collider is added, and the next step or query uses
    // them. The Recorder makes each box report its own side of every contact, so one overlap gives
    // two entries.
    Object* box(const char* name, Vec2 pos, Vec2 size, bool trigger, Object* parent = nullptr) {
        Object* o = engine.createObject(name, parent);
        o->setPosition({pos, 0});
        auto* c = o->add<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        o->add<Recorder>();
        return o;
    }
    std::vector<std::string> take() { return std::exchange(g_events, {}); }
    Engine engine;
};

TEST_F(World2D, TriggerEntersStaysAndExitsAsTheObjectIsMoved) {
    box("Zone", {0, 0}, {2, 2}, true);
    Object* tool = box("Tool", {5, 0}, {1, 1}, false);  // no body: moved by game code only
    engine.step(kStep);
    EXPECT_TRUE(take().empty());

    // Tool now covers x from 0 to 1, inside Zone's -1 to 1. At x = 3 further down it covers 2.5 to
    // 3.5 and is clear of it.
    tool->setPosition({0.5f, 0, 0});
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Enter:Tool", "Tool:Enter:Zone"}));
    engine.step(kStep);
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Stay:Tool", "Tool:Stay:Zone", "Zone:Stay:Tool", "Tool:Stay:Zone"}));

    tool->setPosition({3, 0, 0});
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Exit:Tool", "Tool:Exit:Zone"}));
    engine.step(kStep);
    EXPECT_TRUE(take().empty());
}

TEST_F(World2D, OverlapsEndAtOnceWhenAColliderLeaves) {
    struct Case {
        const char* how;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*leave)(Engine&, Object*);
    };
    const Case cases[] = {
        {"disable collider", [](Engine&, Object* o) { o->get<BoxCollider2D>()->setEnabled(false); }},
        {"deactivate object", [](Engine&, Object* o) { o->setActive(false); }},
        {"destroy object", [](Engine& e, Object* o) { e.destroy(o); }},
        {"destroy collider", [](Engine& e, Object* o) { e.destroy(o->get<BoxCollider2D>()); }},
    };
    for (const Case& c : cases) {
        Object* zone = box("Zone", {0, 0}, {2, 2}, true);
        Object* tool = box("Tool", {0, 0}, {1, 1}, false);
        // Tells at the end of the round whether this case has already destroyed the tool.
        Handle<Object> toolLeft(tool);
        engine.step(kStep);
        take();
        c.leave(engine, tool);
        // A prefix test on the case's text: cases starting with "destroy" are expected to end
        // their overlap one step later, so the wording of the table matters.
        const bool deferred = std::string(c.how).rfind("destroy", 0) == 0;
        // The collider that leaves reports first here, while an exit found by a step starts with
        // Zone.
        std::vector<std::string> expect{"Tool:Exit:Zone", "Zone:Exit:Tool"};
        if (deferred) {  // destruction happens at the end of the frame, after that frame's step
            engine.step(kStep);
            // The overlap still exists during that last step, so its Stay pair comes before the
            // exits.
            expect.insert(expect.begin(), {"Zone:Stay:Tool", "Tool:Stay:Zone"});
        }
        EXPECT_EQ(take(), expect) << c.how;
        // One more step shows that the exits are not sent a second time.
        engine.step(kStep);
        EXPECT_TRUE(take().empty()) << c.how;
        engine.destroyImmediate(zone);
        if (toolLeft) engine.destroyImmediate(toolLeft.get());
    }
}

TEST_F(World2D, ReenabledColliderEntersAgain) {
    box("Zone", {0, 0}, {2, 2}, true);
    Object* tool = box("Tool", {0, 0}, {1, 1}, false);
    engine.step(kStep);
    tool->setActive(false);
    // Off and on again without a step between. Switching off ends the overlap at once, so the next
    // step must report Enter and not Stay.
    tool->setActive(true);
    // Drops the first enters along with the exits caused by switching off.
    take();
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Enter:Tool", "Tool:Enter:Zone"}));
}

TEST_F(World2D, HandlersMayDestroyWhatTheyTouch) {
    Object* zone = box("Zone", {0, 0}, {2, 2}, true);
    zone->get<Recorder>()->destroyOtherOnEnter = true;
    // The handle turns false once the object is destroyed, where a plain pointer would dangle.
    Handle<Object> coin(box("Coin", {0, 0}, {1, 1}, false));
    box("Gem", {0.2f, 0}, {1, 1}, false);
    engine.step(kStep);
    EXPECT_FALSE(coin);
    // Only the presence of the two events is checked, not their order. Gem must still be announced
    // although Coin was marked for destruction in the same step.
    auto ev = take();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Zone:Exit:Coin"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Zone:Enter:Gem"), ev.end());
    engine.step(kStep);
    EXPECT_TRUE(take().empty()) << "both were destroyed by the zone";
}

TEST_F(World2D, DynamicBodyFallsAndItsObjectFollows) {
    Object* ball = engine.createObject("Ball");
    ball->setPosition({0, 10, 3});
    ball->add<CircleCollider2D>();
    auto* rb = ball->add<Rigidbody2D>();
    // Sixty steps drop the ball by 9.81 / 3600 * 1830 = 4.987, to about 5.013. The exact parabola
    // would end at 5.095, so the tolerance tells the two apart.
    engine.run(1.0);
    // Semi-implicit Euler over 60 steps: y = 10 - g dt^2 n(n+1)/2.
    EXPECT_NEAR(ball->position().y, 10 - 9.81 / 3600 * 60 * 61 / 2, 1e-3);
    EXPECT_FLOAT_EQ(ball->position().z, 3) << "z is the game's, never the simulation's";
    EXPECT_NEAR(rb->velocity().y, -9.81, 1e-3);

    ball->setPosition({4, 20, 3});  // a jump by game code wins over the simulation
    // Without this the ball would keep its 9.81 per second downwards, and the single step below
    // would move it much further than 9.81 / 3600.
    rb->setVelocity({0, 0});
    engine.step(kStep);
    EXPECT_NEAR(ball->position().x, 4, 1e-4);
    EXPECT_NEAR(ball->position().y, 20 - 9.81 / 3600, 1e-3);
}

TEST_F(World2D, ForceActsForOneStepAndImpulseAtOnce) {
    // With no gravity the vertical velocity comes from the force alone.
    Physics2D::setGravity({0, 0});
    Object* a = engine.createObject("A");
    auto* ra = a->add<Rigidbody2D>();
    a->add<BoxCollider2D>();
    ra->mass = 2;
    // 470 on a mass of 2 for 1/60 s gives 470 / 2 / 60 = 3.917.
    ra->addForce({0, 470});
    engine.step(kStep);
    EXPECT_NEAR(ra->velocity().y, 470 / 2.0 / 60, 1e-3);
    engine.step(kStep);
    EXPECT_NEAR(ra->velocity().y, 470 / 2.0 / 60, 1e-3) << "a force lasts one step";
    // Read back without a step in between: an impulse of 3 on a mass of 2 changes the velocity by
    // 1.5 straight away.
    ra->addForce({3, 0}, ForceMode::Impulse);
    EXPECT_NEAR(ra->velocity().x, 1.5, 1e-4);
}

TEST_F(World2D, CollisionEnterReportsBothSidesOnce) {
    Object* ground = box("Ground", {0, 0}, {10, 1}, false);
    Object* player = box("Player", {0, 2}, {1, 1}, false);
    player->add<Rigidbody2D>();
    // The player's lower edge falls one unit, from 1.5 to the ground's top at 0.5, in about 0.45
    // s. It then rests for the remainder, and the counts of one show that resting sends no new
    // hits.
    engine.run(1.5);
    auto ev = take();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Player:Hit:Ground"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Ground:Hit:Player"), 1);
    const Collision2D& hit = player->get<Recorder>()->lastHit;
    // In the player's own report collider is the player's side and otherObject() the ground. The
    // ground's report has the opposite normal.
    EXPECT_EQ(&hit.collider->object(), player);
    EXPECT_EQ(hit.otherObject(), ground);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4) << "the normal points at the player";
    EXPECT_NEAR(ground->get<Recorder>()->lastHit.normal.y, -1, 1e-4);
    EXPECT_NEAR(hit.point.y, 0.5, 0.05);
    EXPECT_NEAR(player->position().y, 1.0, 0.05) << "rests on the ground";
}

TEST_F(World2D, KinematicBodyMovedByGameCodeIsSeenByTriggers) {
    Object* sensor = box("Sensor", {0, 0}, {1, 1}, true);
    // Both boxes in this test are triggers, so it also shows that two triggers report each other.
    sensor->add<Rigidbody2D>()->bodyType = BodyType::Kinematic;
    box("CheckerTime", {3, 0}, {1, 1}, true);
    engine.step(kStep);
    EXPECT_TRUE(take().empty());
    // A parent moving the sensor counts too.
    Object* rig = engine.createObject("Rig");
    // The rig is still at the origin, so attaching the sensor does not shift it. Moving the rig by
    // 3 then carries it onto the other box.
    sensor->setParent(rig);
    rig->setPosition({3, 0, 0});
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Sensor:Enter:CheckerTime", "CheckerTime:Enter:Sensor"}));
}

TEST_F(World2D, KinematicVelocityMovesTheObject) {
    Object* o = engine.createObject("Platform");
    // There is no collider on this object: the velocity alone moves it, 2 per second for one
    // second.
    auto* rb = o->add<Rigidbody2D>();
    rb->bodyType = BodyType::Kinematic;
    rb->setVelocity({2, 0});
    engine.run(1.0);
    EXPECT_NEAR(o->position().x, 2, 1e-3);
    EXPECT_NEAR(o->position().y, 0, 1e-6) << "no gravity on kinematic bodies";
}

TEST_F(World2D, ScaleAndSizeChangesReachTheShape) {
    box("Zone", {0, 0}, {1, 1}, true);
    Object* tool = box("Tool", {2, 0}, {1, 1}, false);
    engine.step(kStep);
    EXPECT_TRUE(take().empty());
    // Tool covers 1.5 to 2.5 at first and 0.5 to 3.5 when scaled. Zone ends at 0.5, so touching
    // edges already count as an overlap.
    tool->setLocalScale({3, 1, 1});  // now reaches x = 0.5
    engine.step(kStep);
    EXPECT_EQ(take().size(), 2u);
    tool->setLocalScale({1, 1, 1});
    engine.step(kStep);
    take();
    // Four units wide around x = 2 reaches from 0 to 4, well into Zone. The scale was put back
    // first, so only the size can cause these enters.
    tool->get<BoxCollider2D>()->size = {4, 1};
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Enter:Tool", "Tool:Enter:Zone"}));
}

TEST_F(World2D, NotSimulatedBodyLeavesItsOverlaps) {
    Object* zone = box("Zone", {0, 0}, {2, 2}, true);
    Object* tool = box("Tool", {0, 0}, {1, 1}, false);
    auto* rb = tool->add<Rigidbody2D>();
    rb->bodyType = BodyType::Kinematic;
    engine.step(kStep);
    take();
    // Unlike disabling the collider, this is noticed by the next step, and the exits come in the
    // step's order.
    rb->simulated = false;
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Exit:Tool", "Tool:Exit:Zone"}));
    // The point lies inside both boxes, but a collider whose body is not simulated is left out of
    // queries too.
    EXPECT_EQ(Physics2D::overlapPointAll({0.4f, 0.4f}), (std::vector<Collider2D*>{zone->get<BoxCollider2D>()}));
}

TEST_F(World2D, CanvasObjectsUseCanvasPixels) {
    Object* canvas = engine.createObject("Canvas");
    canvas->add<TestCanvas>();
    // Zone covers x from 440 to 640. Tool starts at 850 to 950 and is moved to 550 to 650, which
    // overlaps.
    Object* zone = box("Zone", {540, 960}, {200, 200}, true, canvas);
    Object* tool = box("Tool", {900, 960}, {100, 100}, false, canvas);
    box("WorldThing", {5.4f, 9.6f}, {1, 1}, false);  // same place in metres, another space
    engine.step(kStep);
    EXPECT_TRUE(take().empty());
    tool->setPosition({600, 960, 0});
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"Zone:Enter:Tool", "Tool:Enter:Zone"}));
    EXPECT_EQ(&Physics2D::overlapPoint({450, 900})->object(), zone);

    Object* button = engine.createObject("Falling", canvas);
    button->setPosition({100, 1000, 0});
    button->add<Rigidbody2D>();
    // Gravity in canvas space is 981 pixels per second squared, 100 times the world's, so the fall
    // is about 499 pixels.
    engine.run(1.0);
    EXPECT_NEAR(button->position().y, 1000 - 981.0 / 3600 * 60 * 61 / 2, 0.1);
}

TEST_F(World2D, OverlapPointHonoursTheLayerMask) {
    Object* back = box("Back", {0, 0}, {4, 4}, false);
    back->layer = 3;
    Object* front = box("Front", {0, 0}, {2, 2}, true);
    front->layer = 5;
    // A mask has one bit per layer: layer 5 is 1 << 5, and -1 sets them all. Back reaches 2 units
    // from the centre and Front 1, so (1.5, 1.5) lies in Back alone. Front is a trigger and is
    // still found.
    struct Case { Vec2 p; int mask; Object* expect; size_t all; };
    const Case cases[] = {
        {{0.5f, 0.5f}, -1, back, 2},
        {{0.5f, 0.5f}, 1 << 5, front, 1},
        {{1.5f, 1.5f}, 1 << 5, nullptr, 0},
        {{1.5f, 1.5f}, (1 << 3) | (1 << 5), back, 1},
        {{9, 9}, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::overlapPoint(c.p, c.mask);
        EXPECT_EQ(hit ? &hit->object() : nullptr, c.expect) << c.p.x << "," << c.mask;
        EXPECT_EQ(Physics2D::overlapPointAll(c.p, c.mask).size(), c.all);
    }
    // Moved by game code since the last step: the query sees the new place.
    front->setPosition({10, 10, 0});
    // No step has run since the move.
    EXPECT_EQ(&Physics2D::overlapPoint({10.5f, 10.5f})->object(), front);
}

TEST_F(World2D, ScenesNameBodiesAndCollidersByTheirFields) {
    std::string err;
    Template t;
    t.file = "phys.json";
    t.root = Value::parseJson(R"({"name":"P","components":[
        {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":0.5,"mass":3,"linearDrag":1,
         "fixedRotation":true,"simulated":true},
        {"type":"BoxCollider2D","size":[2,3],"offset":[1,0],"isTrigger":true},
        {"type":"CircleCollider2D","radius":0.25}]})", &err);
    // A typing error in the JSON shows up here instead of as a confusing loader failure.
    ASSERT_EQ(err, "");
    LoadResult r = Loader::instantiateChecked(t, nullptr);
    ASSERT_TRUE(r.ok()) << r.errors[0];
    Object* o = engine.find("P");
    EXPECT_EQ(o->get<Rigidbody2D>()->bodyType, BodyType::Kinematic);
    EXPECT_FLOAT_EQ(o->get<Rigidbody2D>()->mass, 3);
    EXPECT_EQ(o->get<BoxCollider2D>()->size, Vec2(2, 3));
    EXPECT_TRUE(o->get<BoxCollider2D>()->isTrigger);
    EXPECT_FLOAT_EQ(o->get<CircleCollider2D>()->radius, 0.25f);
    // The box covers x from 0 to 2 and y from -1.5 to 1.5. Without the offset it would end at x =
    // 1 and miss this point. The circle of radius 0.25 is nowhere near.
    EXPECT_EQ(Physics2D::overlapPointAll({1.9f, 1.4f}).size(), 1u) << "offset and size applied";
    EXPECT_TRUE(Physics2D::overlapPointAll({2.1f, 1.4f}).empty());

    // An unknown enum name fails the load, and the error lists the names that are accepted.
    t.root = Value::parseJson(R"({"name":"Q","components":[{"type":"Rigidbody2D","bodyType":"Floating"}]})", &err);
    r = Loader::instantiateChecked(t, nullptr);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors[0].find("expected one of Dynamic, Kinematic, Static"), std::string::npos) << r.errors[0];
}

}  // namespace

namespace {

TEST_F(World2D, LeavingOneZoneForTheNextExitsBeforeItEnters) {
    box("ZoneA", {0, 0}, {2, 2}, true);
    box("ZoneB", {2.5f, 0}, {2, 2}, true);
    Object* s = box("Sensor", {-0.5f, 0}, {0.5f, 0.5f}, true);
    engine.step(kStep);
    take();
    // The sensor jumps from inside ZoneA, which ends at 1, into ZoneB, which starts at 1.5. One
    // step therefore finds an end and a beginning, and must send both exits before the enters.
    s->setPosition({3, 0, 0});
    engine.step(kStep);
    EXPECT_EQ(take(), (std::vector<std::string>{"ZoneA:Exit:Sensor", "Sensor:Exit:ZoneA", "ZoneB:Enter:Sensor",
                                                "Sensor:Enter:ZoneB"}));
}

/// Switches its own collider off when anything enters, as a tool does when its work is done.
class SwitchOff : public Component {
public:
    // Disabling the collider ends its overlaps at once, here in the middle of the step's own round
    // of events.
    void OnTriggerEnter2D(Collider2D*) override { object().get<BoxCollider2D>()->setEnabled(false); }
};

TEST_F(World2D, AColliderSwitchedOffByAHandlerGetsNoLaterEvents) {
    box("ZoneA", {0, 0}, {2, 2}, true);
    box("ZoneB", {0, 0}, {2, 2}, true);
    Object* tool = box("Tool", {5, 0}, {1, 1}, false);
    tool->add<SwitchOff>();
    // Nothing overlaps yet. Both zones are then entered in the same step, which leaves a second
    // enter waiting when the first switches the collider off.
    engine.step(kStep);
    tool->setPosition({0, 0, 0});
    engine.step(kStep);
    engine.step(kStep);
    auto ev = take();
    // The first enter switches it off: both overlaps it had end, the other enter never goes out.
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.rfind("Tool:Enter", 0) == 0; }), 1) << ev.size();
    // The third step would have sent a Stay if one of the overlaps had survived.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Tool:Stay:ZoneA") + std::count(ev.begin(), ev.end(), "Tool:Stay:ZoneB"), 0);
    // One exit matches the one enter: the zone whose enter never reached Tool sends it no exit
    // either.
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.rfind("Tool:Exit", 0) == 0; }), 1);
}

TEST_F(World2D, UnloadingTheSceneSendsNoEventsIntoIt) {
    box("Zone", {0, 0}, {2, 2}, true);
    box("Tool", {0, 0}, {1, 1}, false);
    engine.step(kStep);
    take();
    // Has to come before the objects are destroyed. The physics system then forgets the overlap,
    // where destroying a collider that still overlaps would send exits.
    for (System* sys : {static_cast<System*>(&engine.system<Physics2DSystem>())}) sys->sceneUnloading(*engine.activeScenePtr());
    for (Object* o : engine.activeScenePtr()->roots()) engine.destroyImmediate(o);
    EXPECT_TRUE(take().empty());
    engine.step(kStep);
    Object* z = box("Zone2", {0, 0}, {2, 2}, true);
    box("Tool2", {0, 0}, {1, 1}, false);
    engine.step(kStep);
    // One enter for each side. An overlap remembered from the old scene would give a different
    // count.
    EXPECT_EQ(take().size(), 2u) << "a new scene at the same place gets its events";
    (void)z;
}

}  // namespace
