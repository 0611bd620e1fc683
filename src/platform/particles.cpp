/*
 * Emits, moves and draws short-lived sprite particles. Emitters join a manager held by the current
 * engine when they are enabled or played, and after each update the manager steps those that are
 * active and enabled by the frame's game time. Bursts from play() and the steady stream from
 * simulate() both go through emit(), which appends to the particle vector up to maxParticles.
 * simulate() ages and removes entries of that same vector, and draw() turns what is left into
 * quads without changing it.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/time.h"
#include "platform/ui/sprite_field.h"

namespace zentle {

namespace {

class ParticleManager : public System {
public:
    std::vector<Handle<ParticleSystem>> systems;
    void add(ParticleSystem* p) {
        // Both OnEnable() and play() register the system; a second entry would step it twice per
        // frame.
        if (std::find(systems.begin(), systems.end(), p) == systems.end()) systems.emplace_back(p);
    }
    void afterUpdate() override {
        // Dead handles go first, so the loop below can dereference each one without a test.
        std::erase_if(systems, [](const Handle<ParticleSystem>& h) { return !h; });
        const float dt = Time::deltaTime();
        for (auto& h : systems)
            if (h->isActiveAndEnabled()) h->simulate(dt);
    }
};

// A white disc with a soft edge, made once and shared by every system without a sprite.
const std::shared_ptr<Texture>& softDot() {
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int n = 32;
        auto t = Texture::create(n, n);
        t->name = "ParticleDot";
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples pixel centres, so the disc is symmetric: x = 0 gives -0.96875 and x = 31
                // gives +0.96875.
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to d = 0.6, since (1 - 0.6) * 2.5 = 1, then falling to 0 at the rim, d
                // = 1.
                float a = clamp01((1 - d) * 2.5f);
                // Smoothstep: flattens both ends of the ramp, so 0.25 becomes about 0.16 while 0.5
                // stays 0.5.
                a = a * a * (3 - 2 * a);
                t->setPixel(x, y, {255, 255, 255, (unsigned char)std::lround(a * 255)});
            }
        t->apply();
        return t;
    }();
    return tex;
}

}  // namespace

void ParticleSystem::bind(Binder<ParticleSystem>& b) {
    b.field("startColor", &ParticleSystem::startColor)
        .field("startSize", &ParticleSystem::startSize)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("speedJitter", &ParticleSystem::speedJitter)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("gravity", &ParticleSystem::gravity)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("spread", &ParticleSystem::spread)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("sprite", &ParticleSystem::sprite)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("rate", &ParticleSystem::rate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("sortingOrder", &ParticleSystem::order)
        .field("randomSeed", &ParticleSystem::randomSeed);
    b.op("Play", &ParticleSystem::play).op("play", &ParticleSystem::play).op("Emit", &ParticleSystem::emit);
    b.op("Stop", std::function<void(ParticleSystem&, const Value&)>([](ParticleSystem& p, const Value&) { p.stop(); }));
}
ZENTLE_COMPONENT(ParticleSystem)

void ParticleSystem::Awake() { m_rng.seed(uint32_t(randomSeed)); }

void ParticleSystem::OnEnable() {
    if (auto* e = Engine::current()) e->system<ParticleManager>().add(this);
    if (playOnAwake) play();
}

float ParticleSystem::random01() { return std::uniform_real_distribution<float>(0.f, 1.f)(m_rng); }

// Particles already alive stay, so playing again adds a second burst, within maxParticles.
void ParticleSystem::play() {
    if (auto* e = Engine::current()) e->system<ParticleManager>().add(this);
    m_playing = true;
    m_emitDebt = 0;
    emit(burstCount);
}

void ParticleSystem::emit(int n) {
    const Vec3 origin = object().position();
    // Angles count from the +x axis, so an unrotated object's up is 90 degrees; a spread of 60
    // then covers 60 to 120.
    const float up = 90 + object().eulerAngles().z;
    // The part of a request above the cap is dropped: with 990 of 1000 alive, emit(20) adds 10.
    for (int i = 0; i < n && int(m_particles.size()) < maxParticles; ++i) {
        Particle p;
        float angle = (up + (random01() - 0.5f) * spread) * kDeg2Rad;
        // With startSpeed 2 and jitter 0.5 the speed lies between 1 and 2. The clamp keeps the
        // factor from going negative.
        float speed = startSpeed * (1 - random01() * std::clamp(speedJitter, 0.f, 1.f));
        p.pos = origin.xy();
        p.z = origin.z;
        p.vel = Vec2{std::cos(angle), std::sin(angle)} * speed;
        // Keeps the division by life in draw() away from zero.
        p.life = std::max(lifetime, 1e-4f);
        p.size = startSize;
        p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::stop(bool clearParticles) {
    m_playing = false;
    if (clearParticles) m_particles.clear();
}

void ParticleSystem::setPosition(Vec3 world) { object().setPosition(world); }

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : m_particles) {
        p.age += dt;
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
    }
    // Expired particles leave before new ones are emitted, which frees their room under
    // maxParticles.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    if (m_playing && loop && rate > 0) {
        // Carries the fraction between frames: rate 50 at dt 0.016 adds 0.8, so the first step
        // emits 0 and the second, at 1.6, emits 1 and keeps 0.6.
        m_emitDebt += rate * dt;
        int n = int(m_emitDebt);
        m_emitDebt -= float(n);
        emit(n);
    }
    // A one-shot burst ends when its last particle dies.
    if (m_playing && !loop && m_particles.empty()) m_playing = false;
}

void ParticleSystem::draw(DrawList& out, const Mat4& toCanvas, float alpha) {
    if (m_particles.empty()) return;
    const std::shared_ptr<Texture>& tex = sprite && sprite->texture ? sprite->texture : softDot();
    Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        const float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
        const IntRect& r = sprite->rect;
        // The sprite's pixel rectangle as a fraction of its texture: x 16 and width 32 in a
        // 64-pixel texture give u from 0.25 to 0.75.
        const float u0 = float(r.x) / tw, v0 = float(r.y) / th, u1 = float(r.x + r.w) / tw, v1 = float(r.y + r.h) / th;
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    for (const auto& p : m_particles) {
        const float h = p.size / 2;
        const Vec2 corners[4] = {
            toCanvas.transformPoint({p.pos.x - h, p.pos.y - h, p.z}).xy(),
            toCanvas.transformPoint({p.pos.x - h, p.pos.y + h, p.z}).xy(),
            toCanvas.transformPoint({p.pos.x + h, p.pos.y + h, p.z}).xy(),
            toCanvas.transformPoint({p.pos.x + h, p.pos.y - h, p.z}).xy(),
        };
        Color c = p.color;
        c.a *= alpha * (fadeOut ? clamp01(1 - p.age / p.life) : 1.f);
        out.addQuad(tex, corners, uv, c);
    }
}

}  // namespace zentle
