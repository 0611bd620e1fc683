/*
 * Places a shadow under its target and scales and fades it by the target's rise. Start records the
 * resting height, scale, opacity and depth in the surface; LateUpdate works out each pose from
 * those records, so changes never pile up from frame to frame.
 */
#include "runner/ground_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/world/sprite_renderer.h"

namespace zentle {

void GroundShadow::Start() {
    if (target) m_restY = target->position().y;
    m_scale = object().localScale();
    // How far the shadow sits into the surface where it was put, kept wherever it slides to.
    if (planet && planetRadius > 0) {
        const Vec3 c = planet->position(), p = object().position();
        // Past the edge of the circle dx is capped at the radius, which keeps the root's argument
        // from going negative.
        const float dx = std::min(std::fabs(p.x - c.x), planetRadius);
        // Radius 5 and dx 3 put the surface 4 above the centre; a shadow placed at 3.8 has a sink
        // of 0.2.
        m_sink = c.y + std::sqrt(planetRadius * planetRadius - dx * dx) - p.y;
    }
    if (SpriteRenderer* r = get<SpriteRenderer>()) m_alpha = r->color.a;
    LateUpdate();
}

void GroundShadow::LateUpdate() {
    if (!target) return;
    const Vec3 t = target->position();
    const float rise = fadeHeight > 0 ? std::clamp((t.y - m_restY) / fadeHeight, 0.0f, 1.0f) : 0.0f;
    Vec3 p = object().position();
    p.x = t.x;
    if (planet && planetRadius > 0) {
        const Vec3 c = planet->position();
        const float dx = std::min(std::fabs(t.x - c.x), planetRadius);
        p.y = c.y + std::sqrt(planetRadius * planetRadius - dx * dx) - m_sink;
    }
    object().setPosition(p);
    // At rise 0.5 with smallest 0.4, k is 0.7.
    const float k = 1 - (1 - smallest) * rise;
    object().setLocalScale(Vec3{m_scale.x * k, m_scale.y * k, m_scale.z});
    if (SpriteRenderer* r = get<SpriteRenderer>()) r->color.a = m_alpha * (1 - (1 - faintest) * rise);
}

void GroundShadow::bind(Binder<GroundShadow>& b) {
    b.field("target", &GroundShadow::target)
        .field("fadeHeight", &GroundShadow::fadeHeight)
        .field("smallest", &GroundShadow::smallest)
        .field("faintest", &GroundShadow::faintest)
        .field("planet", &GroundShadow::planet)
        .field("planetRadius", &GroundShadow::planetRadius);
}

ZENTLE_COMPONENT(GroundShadow)

}  // namespace zentle
