/*
 * Loads a ParticleSystem from JSON text, advances the engine in fixed steps and checks how many
 * particles exist, where they are and what they draw. make places the object at (10, 20), which
 * the expected positions build on, and run turns seconds into a whole number of steps.
 */
#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/time.h"

using namespace zentle;

namespace {

// A power of two is exact in binary floating point, so 32 steps add up to exactly 0.5 s.
constexpr double kDt = 1.0 / 64;

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    // The text is pasted right after the type entry, so it must begin with a comma. Returns null
    // if the load fails, after recording the failure.
    ParticleSystem* make(const std::string& fields) {
        std::string err;
        Template t;
        t.file = "fx.json";
        t.root = Value::parseJson(R"({"name":"Fx","pos":[10,20,0],"components":[{"type":"ParticleSystem")" + fields + "}]}", &err);
        EXPECT_EQ(err, "");
        Object* o = Loader::instantiate(t, nullptr);
        EXPECT_TRUE(o) << (Log::lines().empty() ? "" : Log::lines().back());
        return o ? o->get<ParticleSystem>() : nullptr;
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest step count: 0.25 s gives 16 steps.
        for (int i = 0; i < int(seconds / kDt + 0.5); ++i) engine.step(kDt);
    }
    Engine engine;
};

}  // namespace

TEST_F(ParticlesTest, BurstEmitsItsCountAndParticlesExpireAfterTheirLifetime) {
    auto* fx = make(R"(,"burstCount":12,"lifetime":0.5,"startSpeed":100,"startSize":8)");
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->particleCount(), 0) << "playOnAwake is off by default";
    fx->play();
    EXPECT_EQ(fx->particleCount(), 12);
    EXPECT_TRUE(fx->isPlaying());
    for (auto& p : fx->particles()) EXPECT_EQ(p.pos, (Vec2{10, 20})) << "emitted at the object";
    run(0.25);
    EXPECT_EQ(fx->particleCount(), 12);
    for (auto& p : fx->particles()) {
        float d = Vec2::distance(p.pos, {10, 20});
        EXPECT_GE(d, 12.4f);  // 0.25 s at 50..100 units per second
        EXPECT_LE(d, 25.1f);
    }
    // 17 more steps bring the total to 33, or about 0.516 s. The extra step puts the particles
    // clearly past their 0.5 s lifetime.
    run(0.25 + kDt);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticlesTest, GravitySpreadAndTimeScale) {
    auto* fx = make(R"(,"burstCount":5,"lifetime":10,"startSpeed":10,"speedJitter":0,"spread":0,"gravity":[0,-20])");
    fx->play();
    for (auto& p : fx->particles()) EXPECT_NEAR(p.vel.x, 0, 1e-4) << "spread 0: straight up";
    run(1);
    // Gravity takes 20 * 1 * 1 / 2 = 10 off the climb of 10, so the particles are back at y 20.
    // Moving in 1/64 s steps can be off by about 20 / 128 = 0.16, which the tolerance covers.
    for (auto& p : fx->particles()) EXPECT_NEAR(p.pos.y, 20 + 10 - 10, 0.2f);  // up 10 then pulled back ~10
    Vec2 before = fx->particles()[0].pos;
    Time::setTimeScale(0);
    run(0.5);
    // The time scale is static, so it is put back before the check, ready for later tests.
    Time::setTimeScale(1);
    EXPECT_EQ(fx->particles()[0].pos, before) << "frozen when game time stops";
}

TEST_F(ParticlesTest, PlayOnAwakeLoopRateAndStop) {
    auto* fx = make(R"(,"playOnAwake":true,"burstCount":3,"loop":true,"rate":64,"lifetime":10)");
    EXPECT_EQ(fx->particleCount(), 3);
    run(0.5);
    // A rate of 64 per second for half a second adds 32. With a lifetime of 10 s none of the first
    // 3 have expired.
    EXPECT_EQ(fx->particleCount(), 3 + 32);
    fx->stop();
    run(0.5);
    EXPECT_EQ(fx->particleCount(), 35) << "stopping keeps what is out";
    EXPECT_FALSE(fx->isPlaying());
    fx->stop(true);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticlesTest, SameSeedSameBurst) {
    auto* a = make(R"(,"randomSeed":7)");
    auto* b = make(R"(,"randomSeed":7)");
    a->play();
    b->play();
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Both systems share one engine and b plays after a, so equal velocities mean that each draws
    // from its own seeded sequence.
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[size_t(i)].vel, b->particles()[size_t(i)].vel);
}

TEST_F(ParticlesTest, DrawsOneQuadPerParticleThroughTheTransform) {
    auto* fx = make(R"(,"burstCount":4,"startSpeed":0,"startSize":2,"startColor":[1,0,0,0.5])");
    fx->play();
    DrawList dl;
    Mat4 toCanvas = Mat4::scale({10, 10, 1});
    fx->draw(dl, toCanvas, 0.5f);
    // Four particles with 4 corners each make 16 vertices, and two triangles each make 24 indices.
    ASSERT_EQ(dl.vertices.size(), 16u);
    ASSERT_EQ(dl.indices.size(), 24u);
    EXPECT_TRUE(dl.cmds[0].texture) << "a soft dot when no sprite is set";
    // A size of 2 around (10, 20) puts the corners at (9, 19) and (11, 21), and the canvas matrix
    // multiplies them by 10. Vertices 0 and 2 are opposite corners.
    EXPECT_EQ(dl.vertices[0].pos, (Vec2{90, 190}));
    EXPECT_EQ(dl.vertices[2].pos, (Vec2{110, 210}));
    // The start alpha of 0.5 times the 0.5 passed to draw. Red stays at 1, so the colour isn't
    // multiplied by alpha.
    EXPECT_FLOAT_EQ(dl.vertices[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(dl.vertices[0].color.r, 1.f);
}
