#pragma once
// A barrel that blows up at its first collision: its effect from the simple pool, an explosion force
// on every body around it but the player's, and the barrel gone (visual hidden, collider off).
#include "engine/content/Registry.h"
#include "game/Common.h"

class ExplosiveBarrel : public Behaviour {
public:
    COMPONENT_TYPE(ExplosiveBarrel)

    float explosionRadius = 5;
    float explosionForce = 700;
    AssetRef<GameObject> fxPrefab;
    Ref<GameObject> barrelVisual;
    Ref<Collider> collider;
    bool _isExploded = false;

    void Explode();

    void Visit(Archive& a) override;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
