#pragma once
// Particle bursts: sparkles, dust and confetti. Particles live in world space (canvas pixels when
// the system sits under a screen canvas): once emitted they do not follow the emitter.
//
// Order: particles move after Update (the engine's afterUpdate phase), on game time, and are
// drawn by whichever pass draws the object (the world pass by sortingOrder, or the canvas pass in
// tree order). Randomness comes from the system's own generator, seeded from randomSeed when it
// wakes, so a burst never disturbs the game's random sequence and replays the same way.
#include <memory>
#include <random>
#include <vector>

#include "platform/component.h"
#include "platform/drawable.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace zentle {

struct Sprite;

class ParticleSystem : public Component, public Drawable, public HasSprite {
public:
    Color startColor = Color::white();
    float startSize = 0.2f;     // units of its space
    float startSpeed = 2;       // units per second
    float speedJitter = 0.5f;   // each particle's speed is startSpeed * (1 - random 0..jitter)
    float lifetime = 1;         // seconds
    Vec2 gravity{0, 0};         // units per second squared
    int burstCount = 20;        // emitted by play()
    float spread = 360;         // degrees, centred on the object's up direction
    bool fadeOut = true;        // alpha falls to 0 over the lifetime
    std::shared_ptr<Sprite> sprite;  // null: a soft round dot
    bool playOnAwake = false;
    bool loop = false;          // keep emitting rate particles per second while playing
    float rate = 0;
    int maxParticles = 1000;
    int order = 0;              // sorting order in the world pass
    int randomSeed = 1;

    /// Emits a burst of burstCount at the object's position and starts playing.
    void play();
    /// Emits n particles at the object's position now.
    void emit(int n);
    /// Stops emitting; particles already out live on unless clear is asked for.
    void stop(bool clear = false);
    void clear() { m_particles.clear(); }
    /// Emitting, or a burst whose particles are still alive.
    bool isPlaying() const { return m_playing; }
    int particleCount() const { return int(m_particles.size()); }
    void setPosition(Vec3 world);
    void setStartColor(Color c) { startColor = c; }
    void setSprite(std::shared_ptr<Sprite> s) override { sprite = std::move(s); }

    struct Particle {
        Vec2 pos, vel;
        float z = 0, age = 0, life = 1, size = 1;
        Color color;
    };
    const std::vector<Particle>& particles() const { return m_particles; }

    void draw(DrawList& out, const Mat4& toCanvas, float alpha) override;
    int sortingOrder() const override { return order; }
    void Awake() override;
    void OnEnable() override;
    static void bind(Binder<ParticleSystem>& b);

    // Particle system manager: advances by dt seconds.
    void simulate(float dt);

private:
    float random01();
    std::vector<Particle> m_particles;
    std::mt19937 m_rng{1};
    bool m_playing = false;
    float m_emitDebt = 0;
};

}  // namespace zentle
