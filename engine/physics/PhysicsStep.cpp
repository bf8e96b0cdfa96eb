/*
 * Advances the simulation one step and turns its contacts into enter, stay and exit messages. Step
 * syncs the world, runs Bullet, writes the poses back to the transforms, then calls CollectPairs,
 * SweepTriggers and Deliver in that order. The first two fill `current`; Deliver compares it with
 * `previous`, swaps the tables and sends the messages. DropPairs works on `previous` between steps
 * or from inside a handler, so a pair it ends gets no second exit later. RefilterPairs is separate
 * and cleans Bullet's own pair cache.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

#include <algorithm>
#include <string>

// The step, the pairs it leaves touching, and the trigger and collision messages they send.
namespace engine {

// Delivers physics messages to a behaviour's hooks.
struct PhysicsDispatch {
    static void TriggerEnter(Behaviour* b, Collider* other) { b->OnTriggerEnter(other); }
    static void TriggerStay(Behaviour* b, Collider* other) { b->OnTriggerStay(other); }
    static void TriggerExit(Behaviour* b, Collider* other) { b->OnTriggerExit(other); }
    static void CollisionEnter(Behaviour* b, const Collision& c) { b->OnCollisionEnter(c); }
    static void CollisionStay(Behaviour* b, const Collision& c) { b->OnCollisionStay(c); }
    static void CollisionExit(Behaviour* b, const Collision& c) { b->OnCollisionExit(c); }
};

namespace {

constexpr float kContactOffset = 0.01f; // solids this close count as touching

// The same key for either order: slots 7 and 3 both ways give 3 in the high half and 7 in the low.
// Slot indices have to fit in 32 bits.
std::uint64_t PairKey(const Collider* a, const Collider* b) {
    std::uint64_t x = a->SlotIndex(), y = b->SlotIndex();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

// Messages go to the collider's object and, when the body sits elsewhere, to the body's object.
template <class F> void SendTo(GameObject* go, F f) {
    // The targets are gathered as Refs before any handler runs, since a handler may add, remove or
    // disable components. Each is checked again just before its turn.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : go->AllComponents())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    if (targets.empty()) return;
    // The name is copied now, so the text does not depend on the object once handlers have run.
    const std::string what = "physics message to " + go->name();
    for (auto& r : targets) {
        Behaviour* b = r.get();
        if (b && b->isActiveAndEnabled()) RunGuarded(what, [&] { f(b); });
    }
}
template <class F> void SendAround(Collider* c, F f) {
    // The body's object is looked up before the first send, so a handler that reparents the
    // collider does not change who is told.
    GameObject* own = c->gameObject();
    Rigidbody* rb = c->attachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    SendTo(own, f);
    if (bodyObject && bodyObject != own && Ref<Collider>(c)) SendTo(bodyObject, f);
}

bool WantsPair(const Collider* a, const Collider* b, bool trigger) {
    // A trigger pair needs a body, even a kinematic one, or a controller on either side. A solid
    // pair needs a body that is not kinematic, so a kinematic platform against a static wall sends
    // nothing.
    Rigidbody* ra = a->attachedRigidbody();
    Rigidbody* rb = b->attachedRigidbody();
    if (trigger) return ra || rb || IsController(a) || IsController(b);
    return (ra && !ra->isKinematic()) || (rb && !rb->isKinematic());
}

Vector3 VelocityAt(const Collider* c, const btVector3& point, bool before) {
    Rigidbody* rb = c->attachedRigidbody();
    const btRigidBody* body = rb ? PhysicsWorld::Get().BtBody(rb) : nullptr;
    // Static colliders count as standing still.
    if (!body) return Vector3::zero;
    // The linear velocity Step saved before simulating, as the solver has already changed the
    // current one by the time messages go out.
    if (before) return FromBt(static_cast<const BodyProxy*>(body->getUserPointer())->previousVelocity);
    // Bullet wants the point relative to the center of mass; the answer includes the speed from
    // spinning.
    return FromBt(body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()));
}

} // namespace

// Steps ------------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Sync();
    for (BodyProxy* p : bodies) {
        btRigidBody* b = p->body.get();
        // Saved before any requested move is applied, so SweepTriggers covers that path too.
        p->previous = b->getWorldTransform();
        p->previousVelocity = b->getLinearVelocity();
        if (p->hasMovePosition || p->hasMoveRotation) {
            btTransform target = b->getWorldTransform();
            if (p->hasMovePosition) target.setOrigin(ToBt(p->movePosition));
            if (p->hasMoveRotation) target.setRotation(ToBt(p->moveRotation));
            // A move request is good for one step only.
            p->hasMovePosition = p->hasMoveRotation = false;
            // A kinematic body takes its speed from the move; a dynamic one is placed.
            if (!p->owner->isKinematic()) b->setInterpolationWorldTransform(target);
            b->setWorldTransform(target);
            world->updateSingleAabb(b);
            // A sleeping body has to wake, or the write-back below would pass over it.
            b->activate(true);
        }
    }
    // With 0 substeps Bullet takes exactly one step of dt, with no splitting or interpolation, so
    // every call simulates all the time it is given.
    world->stepSimulation(dt, 0, dt);
    for (BodyProxy* p : bodies)
        p->owner->sleepRequested = false;
    writingBack = true;
    for (BodyProxy* p : bodies) {
        btRigidBody* b = p->body.get();
        // Sleeping bodies have not moved, and an unchanged pose is not written, which spares their
        // transforms needless changes.
        if (!b->isActive() && !p->owner->isKinematic()) continue;
        const btTransform& pose = b->getWorldTransform();
        if (pose == p->previous) continue;
        p->owner->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    writingBack = false;
    world->updateAabbs();
    Sync();
    CollectPairs();
    SweepTriggers();
    Deliver();
}

// Adds one contact to its pair in `current`, making the pair on first sight. CollectPairs uses it
// for real contacts, SweepTriggers with a null point for triggers merely passed.
struct PairCollector {
    static void Add(PhysicsWorld& w, Collider* ca, Collider* cb, const btManifoldPoint* pt, bool aIsBody0) {
        const bool trigger = ca->isTrigger() || cb->isTrigger();
        if (!WantsPair(ca, cb, trigger)) return;
        const std::uint64_t key = PairKey(ca, cb);
        // Whichever collider comes first becomes `a` and stays so, even when a later contact names
        // the two the other way round.
        auto [it, added] = w.current.try_emplace(key);
        PhysicsWorld::Pair& pair = it->second;
        if (added) {
            pair.a = ca;
            pair.b = cb;
            pair.rawA = ca;
            pair.rawB = cb;
            pair.trigger = trigger;
        }
        // Trigger pairs carry no contact points; that they touch is all their messages tell.
        if (trigger || !pt) return;
        ContactPoint cp;
        const bool asA = pair.a.get() == ca;
        // Bullet's normal points from body 1 toward body 0.
        Vector3 normal = FromBt(pt->m_normalWorldOnB);
        if (!aIsBody0) normal = normal * -1.0f;
        // Stored normals point from pair.b toward pair.a. If the pair is box and floor but this
        // contact has the floor as body 0, Bullet's normal runs from box to floor and is turned
        // round.
        if (!asA) normal = normal * -1.0f;
        // Halfway between the two surfaces, which differ by the separation.
        cp.point = FromBt((pt->getPositionWorldOnA() + pt->getPositionWorldOnB()) * 0.5f);
        cp.normal = normal;
        cp.thisCollider = pair.a.get();
        cp.otherCollider = pair.b.get();
        cp.separation = pt->getDistance();
        pair.contacts.push_back(cp);
    }
};

void PhysicsWorld::CollectPairs() {
    current.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // A manifold joins two objects, not two colliders, so the colliders are looked up for
            // each point by its child index.
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool trigger = ca->isTrigger() || cb->isTrigger();
            // At a gap of 0.004 two solids count as touching, while a trigger does not yet report.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            PairCollector::Add(*this, ca, cb, &pt, true);
        }
    }
}

namespace {
// Trigger colliders a moving shape passes on its way.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    // The body being swept; its own triggers are passed over.
    Rigidbody* self = nullptr;
    int layer = 0;
    std::vector<Collider*> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ColliderProxy* p = AsCollider(o);
        return p && p->owner->isTrigger() && p->body != self &&
               PhysicsWorld::Get().LayersCollide(layer, LayerOf(o));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (ColliderProxy* p = AsCollider(r.m_hitCollisionObject))
            if (std::find(hits.begin(), hits.end(), p->owner) == hits.end()) hits.push_back(p->owner);
        // Leaving the fraction unchanged lets the sweep run on through every trigger on the path,
        // not just the first.
        return m_closestHitFraction;
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};
} // namespace

void PhysicsWorld::SweepTriggers() {
    // Finds triggers that a fast body went into or right through between two poses, where the
    // contacts at the end alone could miss them. Needs `current` filled by CollectPairs and
    // `previous` still holding the last step's pairs.
    crossed.clear();
    for (BodyProxy* p : bodies) {
        btRigidBody* b = p->body.get();
        if (p->owner->isKinematic() || !b->isActive()) continue;
        const btTransform& now = b->getWorldTransform();
        // Slow bodies are skipped: with minExtent 0.2, only a move of more than 0.1 is swept.
        if ((now.getOrigin() - p->previous.getOrigin()).length() <= 0.5f * p->minExtent) continue;
        for (int i = 0; i < p->compound->getNumChildShapes(); ++i) {
            auto* shape = p->compound->getChildShape(i);
            // Bullet can sweep convex shapes only.
            if (!shape->isConvex()) continue;
            auto* owner = static_cast<Collider*>(shape->getUserPointer());
            const btTransform& local = p->compound->getChildTransform(i);
            TriggerSweep sweep;
            sweep.self = p->owner;
            sweep.layer = owner->gameObject()->layer();
            world->convexSweepTest(static_cast<btConvexShape*>(shape), p->previous * local, now * local,
                                   sweep);
            for (Collider* t : sweep.hits) {
                if (!WantsPair(owner, t, true)) continue;
                const std::uint64_t key = PairKey(owner, t);
                // A pair already touching now or in the last step is handled by the plain
                // comparison in Deliver; adding it here would send a false enter.
                if (current.count(key) || previous.count(key)) continue;
                btCollisionObject probe;
                probe.setCollisionShape(shape);
                probe.setWorldTransform(now * local);
                AnyContact contact;
                // Checks whether the shape still touches the trigger at its final pose. If not,
                // the pair is noted in `crossed` and gets its enter and exit in the same step.
                world->contactPairTest(&probe, t->proxy->object.get(), contact);
                PairCollector::Add(*this, owner, t, nullptr, true);
                if (!contact.hit) crossed.push_back(key);
            }
        }
    }
}

void PhysicsWorld::Deliver() {
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        std::uint64_t key;
        Pair pair;
    };
    // Events hold copies of the pairs, so handlers may change the tables while messages are going
    // out.
    std::vector<Event> events;
    for (auto& [key, pair] : previous)
        if (!current.count(key)) events.push_back({Kind::Exit, key, pair});
    for (auto& [key, pair] : current) {
        const bool known = previous.count(key) != 0;
        events.push_back({known ? Kind::Stay : Kind::Enter, key, pair});
    }
    // Exits first, then by pair, so delivery does not depend on the tables' order.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        const int rx = x.kind == Kind::Exit ? 0 : 1, ry = y.kind == Kind::Exit ? 0 : 1;
        return rx != ry ? rx < ry : x.key < y.key;
    });
    // Done before any message, so a handler that disables a collider makes DropPairs work on the
    // new pairs.
    previous.swap(current);
    current.clear();
    for (std::uint64_t key : crossed) {
        auto it = previous.find(key);
        if (it == previous.end()) continue;
        // Added after the sort, so this exit follows the pair's enter. Erasing the pair keeps the
        // next step from sending another exit.
        events.push_back({Kind::Exit, key, it->second});
        previous.erase(it);
    }
    for (Event& e : events) {
        Collider* a = e.pair.a.get();
        Collider* b = e.pair.b.get();
        // A collider destroyed by an earlier handler silences the rest of its events.
        if (!a || !b) continue;
        // A handler may have switched one of them off (its exit went out then).
        if (e.kind != Kind::Exit && !previous.count(e.key)) {
            // Crossed pairs were taken out of `previous` above, so their enter would look switched
            // off without this check.
            const bool crossedExit = std::find(crossed.begin(), crossed.end(), e.key) != crossed.end();
            if (!crossedExit) continue;
        }
        if (e.pair.trigger) {
            auto send = [&](Collider* self, Collider* other) {
                SendAround(self, [&](Behaviour* h) {
                    if (!Ref<Collider>(other)) return;
                    if (e.kind == Kind::Enter)
                        PhysicsDispatch::TriggerEnter(h, other);
                    else if (e.kind == Kind::Stay)
                        PhysicsDispatch::TriggerStay(h, other);
                    else
                        PhysicsDispatch::TriggerExit(h, other);
                });
            };
            send(a, b);
            if (Ref<Collider>(a) && Ref<Collider>(b)) send(b, a);
            continue;
        }
        auto make = [&](Collider* self, Collider* other, bool flip) {
            Collision c;
            c.collider = other;
            c.rigidbody = other->attachedRigidbody();
            // Velocities are taken at the first contact point only. An exit still uses the last
            // known contacts for this, though it does not pass them on.
            btVector3 at = e.pair.contacts.empty() ? btVector3(0, 0, 0) : ToBt(e.pair.contacts[0].point);
            const bool before = e.kind == Kind::Enter;
            // A ball falling at 5 onto a static floor enters with 0 - (-5) = 5 in y; the floor's
            // own message carries -5.
            c.relativeVelocity = VelocityAt(other, at, before) - VelocityAt(self, at, before);
            if (e.kind != Kind::Exit)
                for (ContactPoint cp : e.pair.contacts) {
                    // Contacts are stored from the side of `a`. For `b` the normal is reversed and
                    // the colliders swapped, so "this" is the receiver in both messages.
                    if (flip) {
                        cp.normal = cp.normal * -1.0f;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                    c.contacts.push_back(cp);
                }
            return c;
        };
        auto send = [&](Collider* self, Collider* other, bool flip) {
            const Collision c = make(self, other, flip);
            SendAround(self, [&](Behaviour* h) {
                if (e.kind == Kind::Enter)
                    PhysicsDispatch::CollisionEnter(h, c);
                else if (e.kind == Kind::Stay)
                    PhysicsDispatch::CollisionStay(h, c);
                else
                    PhysicsDispatch::CollisionExit(h, c);
            });
        };
        send(a, b, false);
        if (Ref<Collider>(a) && Ref<Collider>(b)) send(b, a, true);
    }
}

void PhysicsWorld::DropPairs(Collider* c, bool sendExits) {
    std::vector<Pair> gone;
    for (auto it = previous.begin(); it != previous.end();) {
        // Matched by the raw pointers, so finding a pair does not depend on its Refs still
        // resolving.
        if (it->second.rawA == c || it->second.rawB == c) {
            gone.push_back(it->second);
            it = previous.erase(it);
        } else {
            ++it;
        }
    }
    if (!sendExits) return;
    // Sent only after the loop above is done with the table, because a handler may disable another
    // collider and come back into this method.
    for (Pair& pair : gone) {
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        if (!a || !b) continue;
        if (pair.trigger) {
            SendAround(a, [&](Behaviour* h) { PhysicsDispatch::TriggerExit(h, b); });
            if (Ref<Collider>(a) && Ref<Collider>(b))
                SendAround(b, [&](Behaviour* h) { PhysicsDispatch::TriggerExit(h, a); });
        } else {
            // These exits name only the other collider and body: there are no contacts, and
            // relativeVelocity is not worked out.
            Collision ca, cb;
            ca.collider = b;
            ca.rigidbody = b->attachedRigidbody();
            cb.collider = a;
            cb.rigidbody = a->attachedRigidbody();
            SendAround(a, [&](Behaviour* h) { PhysicsDispatch::CollisionExit(h, ca); });
            if (Ref<Collider>(a) && Ref<Collider>(b))
                SendAround(b, [&](Behaviour* h) { PhysicsDispatch::CollisionExit(h, cb); });
        }
    }
}

void PhysicsWorld::RefilterPairs() {
    // Bullet consults the filter when a pair enters its cache, so pairs cached under earlier rules
    // must be judged again.
    refilter = false;
    struct Remover : btOverlapCallback {
        const btOverlapFilterCallback* filter;
        bool processOverlap(btBroadphasePair& pair) override {
            // Answering true makes Bullet remove the pair, hence the negation.
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } remover;
    remover.filter = filter.get();
    world->getPairCache()->processAllOverlappingPairs(&remover, dispatcher.get());
}

} // namespace engine
