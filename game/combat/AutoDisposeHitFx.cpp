/*
 * Despawns its object instead of destroying it, so SimplePool can reuse it.
 */
#include "game/combat/AutoDisposeHitFx.h"

#include "engine/pool/SimplePool.h"

REGISTER_COMPONENT(AutoDisposeHitFx);

void AutoDisposeHitFx::OnParticleSystemStopped() {
    engine::SimplePool::Despawn(gameObject());
}
