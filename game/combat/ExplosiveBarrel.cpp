#include "game/combat/ExplosiveBarrel.h"

#include "engine/physics/Collision.h"
#include "engine/pool/SimplePool.h"

REGISTER_COMPONENT(ExplosiveBarrel);

void ExplosiveBarrel::Visit(Archive& a) {
    a("explosionRadius", explosionRadius)("explosionForce", explosionForce)("fxPrefab", fxPrefab);
    a("barrelVisual", barrelVisual)("collider", collider)("_isExploded", _isExploded);
}

void ExplosiveBarrel::OnCollisionEnter(const engine::Collision&) {
    Explode();
}

void ExplosiveBarrel::Explode() {
    if (_isExploded) return;
    _isExploded = true;
    const Vector3 at = transform()->position();
    if (GameObject* prefab = fxPrefab.get()) engine::SimplePool::Spawn(prefab, at, Quaternion::identity);
    // Held weakly: a body destroyed while the blast goes round (by the effect, a death, a script) is
    // skipped, and so is one already on its way out.
    std::vector<Ref<Collider>> hits;
    for (Collider* c : Physics::OverlapSphere(at, explosionRadius))
        hits.emplace_back(c);
    for (const Ref<Collider>& hit : hits) {
        Collider* c = hit.get();
        if (!c || c->IsDestroying() || c->gameObject()->IsDestroying()) continue;
        if (c->gameObject()->CompareTag("Player")) continue;
        Rigidbody* body = c->gameObject()->GetComponent<Rigidbody>();
        if (!body || body->IsDestroying()) continue;
        body->AddExplosionForce(explosionForce, at, explosionRadius, 0, ForceMode::Force);
    }
    if (barrelVisual) barrelVisual->SetActive(false);
    if (collider) collider->SetEnabled(false);
}
