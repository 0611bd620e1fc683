/*
 * Mirrors scene objects into Box2D bodies and carries the results back. Each object with a
 * collider or rigidbody gets one record, which remembers the transform, scale and shapes last
 * pushed, so a sync touches Box2D only where something differs. After a step the moved bodies are
 * written to their objects and the record is refreshed from them, otherwise the next sync would
 * take the result for a move by game code. Solid contacts are queued while Box2D steps, trigger
 * overlaps are worked out afterwards by comparing two sorted pair lists, and handlers run last,
 * when no world is locked.
 */
#include "platform/world/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_map>

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/time.h"

namespace zentle {
namespace {

// The values index both kUnitsPerMetre and Impl::worlds, so the three must keep the same order.
enum Space { kWorldSpace = 0, kCanvasSpace = 1 };
constexpr float kUnitsPerMetre[2] = {1.0f, kCanvasPixelsPerMetre};
constexpr float kMinHalfExtent = 0.0005f;  // metres; keeps degenerate shapes out of Box2D's mass maths

// Lives on the heap behind a unique_ptr, so the raw pointers to it in the order list stay valid
// when the map rehashes. colliders and shapes are parallel: entry i of one belongs to entry i of
// the other.
struct BodyRec {
    Object* obj = nullptr;
    Rigidbody2D* rb = nullptr;
    std::vector<Collider2D*> colliders;
    std::vector<ColliderShape> shapes;  // what each fixture was last built from
    int space = kWorldSpace;
    b2Body* body = nullptr;
    // In the object's own units and in degrees, as the object reported them. A difference from the
    // object's current values means game code moved it.
    Vec2 lastPos;
    float lastAngle = 0;
    Vec2 builtScale{1, 1};
    // The mass asked for, not the clamped one applied, so a mass below the clamp doesn't look
    // changed on every sync.
    float builtMass = -1;
    bool massDirty = true;
};

// An object with colliders but no rigidbody becomes immovable scenery.
b2BodyType toB2(const BodyRec& r) {
    if (!r.rb) return b2_staticBody;
    switch (r.rb->bodyType) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

// Reads back the pointer that add() stored in the fixture's user data.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Converts sizes in object units to metres. A 200 by 50 pixel box at scale 1 with upm 100 gets
// half extents of 1 and 0.25. Extents use absolute values because a mirrored object has a negative
// scale, while the offset keeps its sign and so moves to the mirrored side.
void setShape(b2Shape* shape, const ColliderShape& s, Vec2 scale, float upm) {
    const Vec2 off{s.offset.x * scale.x / upm, s.offset.y * scale.y / upm};
    if (s.kind == ColliderShape::Box) {
        auto* poly = static_cast<b2PolygonShape*>(shape);
        const float hw = std::max(std::fabs(s.size.x * scale.x) / (2 * upm), kMinHalfExtent);
        const float hh = std::max(std::fabs(s.size.y * scale.y) / (2 * upm), kMinHalfExtent);
        poly->SetAsBox(hw, hh, b2Vec2(off.x, off.y), 0);
    } else {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.Set(off.x, off.y);
        // A circle can't be stretched into an ellipse, so the larger axis scale wins: radius 50 at
        // scale (1, 2) and upm 100 becomes 1 metre.
        circle->m_radius = std::max(std::fabs(s.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)) / upm, kMinHalfExtent);
    }
}

}  // namespace

struct Physics2DSystem::Impl : public b2ContactListener {
    // Two overlapping colliders of which at least one is a trigger. a is the one with the lower
    // physicsId, whichever of them found the other.
    struct Pair {
        uint64_t key = 0;
        Handle<Collider2D> a, b;
        bool announced = false;  // its enter went out: an ended pair owes an exit only then
    };
    struct Event {
        // The order of the enumerators is the order of delivery: dispatch() compares them with its
        // pass number.
        enum Kind { CollisionEnter, Exit, Enter, Stay } kind;
        Handle<Collider2D> a, b;
        Vec2 point, normal;  // normal from a towards b
    };

    std::unique_ptr<b2World> worlds[2];
    Vec2 gravity{0, -9.81f};
    std::unordered_map<Object*, std::unique_ptr<BodyRec>> bodies;
    std::vector<BodyRec*> order;  // creation order, so every run steps the same way
    // Starts at 1 because a physicsId of 0 marks a collider that is not in the simulation.
    uint32_t nextId = 1;
    // pairs stays sorted by key between steps, which the merge in findOverlaps() and the binary
    // search in findPair() depend on. scratch is the list being built, swapped in at the end so
    // that both buffers are reused.
    std::vector<Pair> pairs, scratch;
    std::vector<Event> events;
    std::vector<Collider2D*> queryHits;
    // Set before each world's Step, so BeginContact can turn metres into the units of the world
    // being stepped.
    float stepUpm = 1;
    // Used only for comparing addresses, and cleared at the start of the next step.
    Scene* unloading = nullptr;

    Impl() {
        for (auto& w : worlds) {
            w = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
            w->SetContactListener(this);
        }
    }

    // ---- Bodies ---------------------------------------------------------------------------

    BodyRec& ensure(Object* o) {
        // Finds the object's record or makes one. The space is chosen here once; moving the object
        // under or out of a canvas later does not change it.
        auto it = bodies.find(o);
        if (it != bodies.end()) return *it->second;
        auto rec = std::make_unique<BodyRec>();
        rec->obj = o;
        rec->space = o->findInParent<CanvasRoot>() ? kCanvasSpace : kWorldSpace;
        const float upm = kUnitsPerMetre[rec->space];
        b2BodyDef def;
        // A placeholder: the sync that follows in add() and addBody() sets the real type.
        def.type = b2_staticBody;
        rec->lastPos = o->position().xy();
        rec->lastAngle = o->eulerAngles().z;
        rec->builtScale = o->lossyScale().xy();
        def.position.Set(rec->lastPos.x / upm, rec->lastPos.y / upm);
        def.angle = rec->lastAngle * kDeg2Rad;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
        rec->body = worlds[rec->space]->CreateBody(&def);
        BodyRec& ref = *rec;
        order.push_back(rec.get());
        bodies.emplace(o, std::move(rec));
        return ref;
    }

    // Frees the record once neither a collider nor a rigidbody needs it. The reference may dangle
    // after this call, so callers must make it their last use.
    void dropIfEmpty(BodyRec& r) {
        if (!r.colliders.empty() || r.rb) return;
        worlds[r.space]->DestroyBody(r.body);
        order.erase(std::find(order.begin(), order.end(), &r));
        bodies.erase(r.obj);  // frees r
    }

    // Brings type, damping and flags in line with the rigidbody. Box2D recomputes mass from
    // fixture density when the type or the rotation lock changes, which loses the mass set by
    // applyMass(), so both cases mark it dirty.
    void applyBodySettings(BodyRec& r) {
        const b2BodyType t = toB2(r);
        if (r.body->GetType() != t) {
            r.body->SetType(t);
            r.massDirty = true;
        }
        if (r.rb) {
            r.body->SetGravityScale(r.rb->gravityScale);
            r.body->SetLinearDamping(r.rb->linearDrag);
            r.body->SetAngularDamping(r.rb->angularDrag);
            if (r.body->IsFixedRotation() != r.rb->fixedRotation) {
                r.body->SetFixedRotation(r.rb->fixedRotation);
                r.massDirty = true;
            }
            if (r.body->IsEnabled() != r.rb->simulated) r.body->SetEnabled(r.rb->simulated);
            if (r.rb->mass != r.builtMass) r.massDirty = true;
        } else if (!r.body->IsEnabled()) {
            // The rigidbody that had switched simulation off is gone, and the remaining colliders
            // must count as static ones again.
            r.body->SetEnabled(true);
        }
    }

    void applyMass(BodyRec& r) {
        // Cleared even when the body takes no mass. A later change to dynamic goes through SetType
        // and marks it dirty again.
        r.massDirty = false;
        if (r.body->GetType() != b2_dynamicBody || !r.rb) return;
        // Lets Box2D derive mass, centre and inertia from the fixtures at density 1, then scales
        // to the wanted mass. A centred 2 by 1 metre box gives 2 kg and an inertia of about 0.83;
        // for a mass of 6 the factor is 3 and the inertia becomes 2.5. The centre doesn't depend
        // on the factor.
        r.body->ResetMassData();
        b2MassData md;
        r.body->GetMassData(&md);
        // Box2D turns a mass of zero or less into 1 kg, so tiny values are held just above zero
        // instead.
        const float mass = std::max(r.rb->mass, 1e-4f);
        if (md.mass > 0 && !r.colliders.empty()) {
            md.I *= mass / md.mass;
        } else {
            // Without fixtures there is no shape to take an inertia from: the mass sits at the
            // origin, and zero inertia means torques don't turn the body.
            md.center.SetZero();
            md.I = 0;
        }
        md.mass = mass;
        r.body->SetMassData(&md);
        r.builtMass = r.rb->mass;
    }

    /// Objects -> bodies: settings, shapes, mass and moves made by game code.
    void sync(BodyRec& r) {
        // Has to run first, since it may set massDirty, which decides about the transform and mass
        // steps below.
        applyBodySettings(r);
        const float upm = kUnitsPerMetre[r.space];
        const Vec2 scale = r.obj->lossyScale().xy();
        // The scale belongs to the object, so a change rebuilds all of its shapes, even those
        // whose own values are unchanged.
        const bool rescaled = !(scale == r.builtScale);
        for (size_t i = 0; i < r.colliders.size(); ++i) {
            const ColliderShape s = r.colliders[i]->shape();
            if (!rescaled && s == r.shapes[i]) continue;
            auto* f = static_cast<b2Fixture*>(r.colliders[i]->physicsFixture);
            // Edited in place, so touching contacts survive a scale tween without new enter events.
            setShape(f->GetShape(), s, scale, upm);
            if (f->IsSensor() != s.isTrigger) f->SetSensor(s.isTrigger);
            r.shapes[i] = s;
            // A new size or offset changes area and centre. The flag also forces the SetTransform
            // below when the object itself hasn't moved.
            r.massDirty = true;
        }
        const Vec2 pos = r.obj->position().xy();
        const float angle = r.obj->eulerAngles().z;
        if (rescaled || r.massDirty || !(pos == r.lastPos) || angle != r.lastAngle) {
            r.builtScale = scale;
            r.lastPos = pos;
            r.lastAngle = angle;
            // SetTransform also refreshes the broad-phase boxes of edited shapes.
            r.body->SetTransform(b2Vec2(pos.x / upm, pos.y / upm), angle * kDeg2Rad);
            // SetTransform doesn't wake a sleeping body, so one lifted into the air by game code
            // would hang there.
            if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
        }
        // Comes after the shape edits because the mass data is computed from the fixtures.
        if (r.massDirty) applyMass(r);
    }

    void syncAll() {
        for (BodyRec* r : order) sync(*r);
    }

    /// Bodies -> objects for bodies the simulation moves.
    void writeBack(BodyRec& r) {
        if (!r.rb || r.body->GetType() == b2_staticBody || !r.body->IsEnabled() || !r.body->IsAwake()) return;
        const float upm = kUnitsPerMetre[r.space];
        const b2Vec2 p = r.body->GetPosition();
        const Vec2 pos{p.x * upm, p.y * upm};
        const float angle = r.body->GetAngle() * kRad2Deg;
        if (!(pos == r.lastPos)) {
            // The simulation knows nothing of depth, so the object's z is carried over unchanged.
            const float z = r.obj->position().z;
            r.obj->setPosition({pos, z});
            // Read back instead of storing pos: going through the parents' transforms can round
            // the value, and the next sync compares with what the object reports.
            r.lastPos = r.obj->position().xy();
        }
        if (angle != r.lastAngle) {
            Vec3 e = r.obj->eulerAngles();
            e.z = angle;
            r.obj->setEulerAngles(e);
            // Box2D angles keep counting past a full turn, so 370 degrees may go in. Whatever the
            // object then reports is the value to compare with.
            r.lastAngle = r.obj->eulerAngles().z;
        }
    }

    // ---- Contacts -------------------------------------------------------------------------

    void BeginContact(b2Contact* contact) override {
        // Called from inside Step, while the world is locked and bodies can't be created or
        // destroyed, so it only queues the event.
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;  // overlaps are found by the trigger pass
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // The mean of the manifold's points stands for the whole contact: (1, 0) and (3, 0) give
        // (2, 0) metres, which is (200, 0) on a canvas. The normal is a direction and needs no
        // unit conversion.
        Vec2 point{0, 0};
        const int n = contact->GetManifold()->pointCount;
        for (int i = 0; i < n; ++i) point += Vec2(wm.points[i].x, wm.points[i].y);
        if (n > 0) point = point / static_cast<float>(n);
        events.push_back({Event::CollisionEnter, colliderOf(fa), colliderOf(fb), point * stepUpm,
                          Vec2(wm.normal.x, wm.normal.y)});
    }

    static uint64_t keyOf(const Collider2D* a, const Collider2D* b) {
        // The smaller id goes into the upper half, so the key is the same for (a, b) and (b, a):
        // ids 7 and 3 give 3 << 32 | 7 either way. Both colliders must be in the simulation, as an
        // id of 0 identifies nobody.
        const uint64_t x = a->physicsId, y = b->physicsId;
        return x < y ? (x << 32 | y) : (y << 32 | x);
    }

    void findOverlaps() {
        // Asks the broad phase directly instead of using Box2D's contacts, which are not made
        // unless one of the bodies is dynamic; a static trigger would miss a kinematic visitor.
        scratch.clear();
        for (BodyRec* r : order) {
            // A disabled body has no broad-phase proxies, so there would be no box for GetAABB(0)
            // to return.
            if (!r->body->IsEnabled()) continue;
            for (Collider2D* c : r->colliders) {
                auto* f = static_cast<b2Fixture*>(c->physicsFixture);
                if (!f->IsSensor()) continue;
                struct Query : b2QueryCallback {
                    b2Fixture* self;
                    Collider2D* selfCollider;
                    std::vector<Pair>* out;
                    bool ReportFixture(b2Fixture* g) override {
                        if (g->GetBody() == self->GetBody()) return true;
                        // The broad phase works with enlarged boxes, so a candidate may be near
                        // without touching. Returning true goes on to the next one.
                        if (!b2TestOverlap(self->GetShape(), 0, g->GetShape(), 0, self->GetBody()->GetTransform(),
                                           g->GetBody()->GetTransform()))
                            return true;
                        Collider2D* other = colliderOf(g);
                        Collider2D* a = selfCollider->physicsId < other->physicsId ? selfCollider : other;
                        Collider2D* b = a == selfCollider ? other : selfCollider;
                        out->push_back({keyOf(a, b), a, b, false});
                        return true;
                    }
                } q;
                q.self = f;
                q.selfCollider = c;
                q.out = &scratch;
                worlds[r->space]->QueryAABB(&q, f->GetAABB(0));
            }
        }
        std::sort(scratch.begin(), scratch.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
        // Two triggers that overlap find each other, which puts the same pair in the list twice.
        scratch.erase(std::unique(scratch.begin(), scratch.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                      scratch.end());
        // Both lists are sorted by key: one merge tells new, kept and ended overlaps apart.
        size_t i = 0, j = 0;
        // With old keys 3 and 5 and new keys 5 and 8, 3 has ended, 5 is kept and 8 is new.
        while (i < pairs.size() || j < scratch.size()) {
            if (j == scratch.size() || (i < pairs.size() && pairs[i].key < scratch[j].key)) {
                if (pairs[i].announced) events.push_back({Event::Exit, pairs[i].a, pairs[i].b, {}, {}});
                ++i;
            } else if (i == pairs.size() || scratch[j].key < pairs[i].key) {
                events.push_back({Event::Enter, scratch[j].a, scratch[j].b, {}, {}});
                ++j;
            } else {
                // An overlap whose enter never went out (a handler had switched a side off)
                // enters now rather than staying.
                scratch[j].announced = pairs[i].announced;
                events.push_back({scratch[j].announced ? Event::Stay : Event::Enter, scratch[j].a, scratch[j].b, {}, {}});
                ++i;
                ++j;
            }
        }
        // Done before dispatch() runs, so that it can mark the entries of the current list as
        // announced.
        pairs.swap(scratch);
    }

    // ---- Dispatch -------------------------------------------------------------------------

    template <class Fn>
    void sendTo(Collider2D* self, Fn fn) {
        Object& o = self->object();
        if (unloading && o.scene() == unloading) return;
        // Handlers may add or remove components, so the loop runs over a copy of handles and looks
        // each one up again just before its call.
        std::vector<Handle<Component>> comps;
        comps.reserve(o.components().size());
        for (auto& c : o.components()) comps.emplace_back(c.get());
        for (auto& h : comps)
            if (Component* c = h.get(); c && !c->isDestroyed()) fn(*c);
    }

    // Anything but Enter and Stay counts as an exit, so CollisionEnter must not be passed in.
    void sendTrigger(Event::Kind kind, Collider2D* self, Collider2D* other) {
        sendTo(self, [&](Component& c) {
            if (kind == Event::Enter) c.OnTriggerEnter2D(other);
            else if (kind == Event::Stay) c.OnTriggerStay2D(other);
            else c.OnTriggerExit2D(other);
        });
    }

    // The pointer is good until pairs next changes; a handler that disables a collider can cause
    // that.
    Pair* findPair(uint64_t key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }

    void dispatch() {
        if (events.empty()) return;
        std::vector<Event> batch;
        // Iterates over a local batch, so the loop stays valid whatever happens to the queue while
        // handlers run.
        batch.swap(events);
        for (int pass = 0; pass < 4; ++pass) {
            for (const Event& e : batch) {
                if (static_cast<int>(e.kind) != pass) continue;
                Collider2D* a = e.a.get();
                Collider2D* b = e.b.get();
                if (!a || !b) continue;
                // A collider that left the simulation during this dispatch got its exits then;
                // only an exit the step found for an already ended pair is still due.
                if (e.kind != Event::Exit && (!a->physicsId || !b->physicsId)) continue;
                if (e.kind == Event::CollisionEnter) {
                    // Each side gets a normal pointing from the other collider towards itself. For
                    // a floor a under a box b the stored normal is (0, 1): the box receives (0, 1)
                    // and the floor (0, -1).
                    sendTo(a, [&](Component& c) { c.OnCollisionEnter2D(Collision2D{a, b, e.point, -e.normal}); });
                    // The handlers of a may just have destroyed either collider.
                    if (e.b.get() && e.a.get())
                        sendTo(b, [&](Component& c) { c.OnCollisionEnter2D(Collision2D{b, a, e.point, e.normal}); });
                } else {
                    if (e.kind == Event::Enter) {
                        // The pair is missing if an earlier handler took a collider out. If it was
                        // enabled again it has a new id and thus a new key, so this enter is
                        // dropped and the next step finds the overlap afresh.
                        Pair* p = findPair(keyOf(a, b));
                        if (!p) continue;
                        // Set before the handlers run, so that if one of them disables a collider,
                        // remove() sees an announced pair and sends the exit.
                        p->announced = true;
                    }
                    sendTrigger(e.kind, a, b);
                    if (e.b.get() && e.a.get()) sendTrigger(e.kind, b, a);
                }
            }
        }
        if (events.empty()) {
            batch.clear();
            events.swap(batch);  // keep the capacity
        }
    }

    void step() {
        if (unloading) unloading = nullptr;
        syncAll();
        const float dt = Time::fixedDeltaTime();
        for (int s = 0; s < 2; ++s) {
            // A world without bodies has nothing to move or report.
            if (!worlds[s]->GetBodyCount()) continue;
            stepUpm = kUnitsPerMetre[s];
            // 8 velocity and 3 position iterations.
            worlds[s]->Step(dt, 8, 3);
        }
        // Has to precede the dispatch, so handlers read positions from after the step.
        for (BodyRec* r : order) writeBack(*r);
        findOverlaps();
        dispatch();
    }

    // ---- Colliders joining and leaving ----------------------------------------------------

    void add(Collider2D* c) {
        if (c->physicsId) return;
        BodyRec& r = ensure(&c->object());
        const ColliderShape s = c->shape();
        // CreateFixture copies the shape, so these locals may go out of scope.
        b2PolygonShape poly;
        b2CircleShape circle;
        b2Shape* shape = s.kind == ColliderShape::Box ? static_cast<b2Shape*>(&poly) : &circle;
        // Uses the scale the body was last built with. If the object has been rescaled since, the
        // sync below notices and rebuilds every shape together.
        setShape(shape, s, r.builtScale, kUnitsPerMetre[r.space]);
        b2FixtureDef def;
        def.shape = shape;
        // Only the proportions between fixtures matter, since applyMass() scales the total to the
        // rigidbody's mass.
        def.density = 1;
        def.friction = 0.4f;
        def.restitution = 0;
        def.isSensor = s.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        // A collider that is enabled again gets a fresh id and counts as the youngest in
        // overlapPoint().
        c->physicsId = nextId++;
        c->physicsFixture = r.body->CreateFixture(&def);
        r.colliders.push_back(c);
        r.shapes.push_back(s);
        r.massDirty = true;
        sync(r);
    }

    void remove(Collider2D* c) {
        if (!c->physicsId) return;
        // Exits are collected first and sent at the end, because a handler could change pairs
        // while this loop walks it. Erasing in place keeps the list sorted.
        std::vector<Pair> ended;
        for (size_t i = 0; i < pairs.size();) {
            if (pairs[i].a.rawUnchecked() == c || pairs[i].b.rawUnchecked() == c) {
                if (pairs[i].announced) ended.push_back(pairs[i]);
                pairs.erase(pairs.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        auto it = bodies.find(&c->object());
        if (it != bodies.end()) {
            BodyRec& r = *it->second;
            auto pos = std::find(r.colliders.begin(), r.colliders.end(), c);
            if (pos != r.colliders.end()) {
                // The index comes from pos, so shapes must be erased before colliders invalidates
                // that iterator.
                r.shapes.erase(r.shapes.begin() + (pos - r.colliders.begin()));
                r.colliders.erase(pos);
                r.body->DestroyFixture(static_cast<b2Fixture*>(c->physicsFixture));
                r.massDirty = true;
            }
            dropIfEmpty(r);
        }
        c->physicsFixture = nullptr;
        c->physicsId = 0;  // out before the exits go, so a handler may enable it again
        for (auto& p : ended) {
            Collider2D* other = p.a.rawUnchecked() == c ? p.b.get() : p.a.get();
            if (!other) continue;
            sendTrigger(Event::Exit, c, other);
            sendTrigger(Event::Exit, other, c);
        }
    }
};

// ---- System --------------------------------------------------------------------------------

Physics2DSystem::Physics2DSystem() : m_impl(std::make_unique<Impl>()) {}
Physics2DSystem::~Physics2DSystem() {
    // Components that are still registered (an engine torn down mid-frame) must not point at
    // freed fixtures.
    for (auto& [o, r] : m_impl->bodies)
        for (Collider2D* c : r->colliders) {
            c->physicsFixture = nullptr;
            c->physicsId = 0;
        }
}

void Physics2DSystem::fixedStep() { m_impl->step(); }
void Physics2DSystem::sceneUnloading(Scene& s) { m_impl->unloading = &s; }

void Physics2DSystem::setGravity(Vec2 g) {
    m_impl->gravity = g;
    for (auto& w : m_impl->worlds) w->SetGravity(b2Vec2(g.x, g.y));
}
Vec2 Physics2DSystem::gravity() const { return m_impl->gravity; }
void Physics2DSystem::syncTransforms() { m_impl->syncAll(); }

// Appends to out without clearing it. The same numbers are tried in both spaces: (250, 100) is
// tested as metres in the world and as (2.5, 1) metres on the canvas.
void Physics2DSystem::overlapPointAll(Vec2 p, int layerMask, std::vector<Collider2D*>& out) {
    m_impl->syncAll();
    for (int s = 0; s < 2; ++s) {
        const float upm = kUnitsPerMetre[s];
        const b2Vec2 q(p.x / upm, p.y / upm);
        struct Query : b2QueryCallback {
            b2Vec2 point;
            int mask;
            std::vector<Collider2D*>* out;
            bool ReportFixture(b2Fixture* f) override {
                Collider2D* c = colliderOf(f);
                if (((mask >> (c->object().layer & 31)) & 1) && f->TestPoint(point)) out->push_back(c);
                return true;
            }
        } query;
        query.point = q;
        query.mask = layerMask;
        query.out = &out;
        b2AABB box;
        // A box 0.2 millimetres wide just gathers candidates; TestPoint decides.
        box.lowerBound = q - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = q + b2Vec2(1e-4f, 1e-4f);
        m_impl->worlds[s]->QueryAABB(&query, box);
    }
}

Collider2D* Physics2DSystem::overlapPoint(Vec2 p, int layerMask) {
    auto& hits = m_impl->queryHits;
    hits.clear();
    overlapPointAll(p, layerMask, hits);
    if (hits.empty()) return nullptr;
    // The oldest collider wins, so the answer does not depend on the broad phase's tree.
    return *std::min_element(hits.begin(), hits.end(),
                             [](Collider2D* a, Collider2D* b) { return a->physicsId < b->physicsId; });
}

void Physics2DSystem::addCollider(Collider2D* c) { m_impl->add(c); }
void Physics2DSystem::removeCollider(Collider2D* c) { m_impl->remove(c); }

// If the object already has colliders, their static body is reused and changes type in the sync.
void Physics2DSystem::addBody(Rigidbody2D* rb) {
    BodyRec& r = m_impl->ensure(&rb->object());
    if (r.rb && r.rb != rb) return;  // one body per object
    r.rb = rb;
    r.massDirty = true;
    m_impl->sync(r);
}

void Physics2DSystem::removeBody(Rigidbody2D* rb) {
    auto it = m_impl->bodies.find(&rb->object());
    // A second rigidbody that addBody() turned away must not take down the first one's body.
    if (it == m_impl->bodies.end() || it->second->rb != rb) return;
    BodyRec& r = *it->second;
    r.rb = nullptr;
    // Done while the body can still move, since Box2D ignores velocities set on a static body.
    r.body->SetLinearVelocity(b2Vec2(0, 0));
    r.body->SetAngularVelocity(0);
    m_impl->applyBodySettings(r);
    m_impl->dropIfEmpty(r);
}

// ---- Static front ----------------------------------------------------------------------------

void Physics2D::setGravity(Vec2 g) { Engine::get().system<Physics2DSystem>().setGravity(g); }
Vec2 Physics2D::gravity() { return Engine::get().system<Physics2DSystem>().gravity(); }
Collider2D* Physics2D::overlapPoint(Vec2 p, int layerMask) {
    return Engine::get().system<Physics2DSystem>().overlapPoint(p, layerMask);
}
std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 p, int layerMask) {
    std::vector<Collider2D*> out;
    Engine::get().system<Physics2DSystem>().overlapPointAll(p, layerMask, out);
    return out;
}
void Physics2D::syncTransforms() { Engine::get().system<Physics2DSystem>().syncTransforms(); }

// ---- Body access for components --------------------------------------------------------------

namespace {
struct Located {
    b2Body* body = nullptr;
    float upm = 1;
};
// Yields a null body when there is no engine, no physics system or no record for the object. The
// accessors below then return a default or do nothing, and upm stays 1 so that dividing by it is
// still valid.
Located locate(const Component& c) {
    Engine* e = Engine::current();
    if (!e) return {};
    auto* sys = e->findSystem<Physics2DSystem>();
    if (!sys) return {};
    auto& bodies = sys->impl().bodies;
    auto it = bodies.find(&c.object());
    if (it == bodies.end()) return {};
    return {it->second->body, kUnitsPerMetre[it->second->space]};
}
}  // namespace

Vec2 Rigidbody2D::velocity() const {
    auto [body, upm] = locate(*this);
    if (!body) return {0, 0};
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x * upm, v.y * upm};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    auto [body, upm] = locate(*this);
    if (body) body->SetLinearVelocity(b2Vec2(v.x / upm, v.y / upm));
}

float Rigidbody2D::angularVelocity() const {
    auto [body, upm] = locate(*this);
    return body ? body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degPerSecond) {
    auto [body, upm] = locate(*this);
    if (body) body->SetAngularVelocity(degPerSecond * kDeg2Rad);
}

// Forces are given in object units. An impulse of 500 on a 2 kg canvas body becomes 5 in metres,
// which adds 2.5 m/s or 250 pixels per second. The true argument wakes a sleeping body.
void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    auto [body, upm] = locate(*this);
    if (!body) return;
    const b2Vec2 f(force.x / upm, force.y / upm);
    if (mode == ForceMode::Force) body->ApplyForceToCenter(f, true);
    else body->ApplyLinearImpulseToCenter(f, true);
}

// The body's own position, which can differ from the object's between a move by game code and the
// next sync.
Vec2 Rigidbody2D::position() const {
    auto [body, upm] = locate(*this);
    if (!body) return object().position().xy();
    const b2Vec2 p = body->GetPosition();
    return {p.x * upm, p.y * upm};
}

// Doesn't sync first, unlike the system's queries: the fixture is tested where it was last placed.
// A collider outside the simulation contains no point.
bool Collider2D::overlapPoint(Vec2 p) const {
    auto* f = static_cast<b2Fixture*>(physicsFixture);
    if (!f) return false;
    auto [body, upm] = locate(*this);
    return f->TestPoint(b2Vec2(p.x / upm, p.y / upm));
}

}  // namespace zentle
