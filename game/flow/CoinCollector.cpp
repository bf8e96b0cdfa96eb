/*
 * Runs a chain of tweens for each coin: a burst to a random offset, a short random pause, a flight
 * to the counter, then a sound and the return to the pool. Each step starts from the previous
 * one's completion, and the callbacks hold Refs because the collector or the coin may be gone by
 * then.
 */
#include "game/flow/CoinCollector.h"

#include "engine/pool/SimplePool.h"
#include "game/flow/GameManager.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(CoinCollector);

void CoinCollector::Visit(Archive& a) {
    a("coinPrefab", coinPrefab);
    a("targetUI", targetUI);
    a("coinAmount", coinAmount);
    a("sounds", sounds);
}

void CoinCollector::PlayCollectAnimation(const Vector3& startPos) {
    GameObject* prefab = coinPrefab.get();
    if (!prefab) return;
    for (int i = 0; i < coinAmount; ++i) {
        GameObject* coin = engine::SimplePool::Spawn(prefab, Vector3::zero, Quaternion::identity);
        // A failed spawn ends the burst early; coins already spawned keep flying.
        if (!coin) return;
        Transform* t = coin->transform();
        t->SetParent(transform(), false);
        t->SetPosition(startPos);
        // Starts at zero so that the scale tween below can pop the coin up.
        t->SetLocalScale(Vector3::zero);
        const float dx = Random::Range(-150.0f, 150.0f);
        const float dy = Random::Range(-150.0f, 150.0f);
        Tweens::Scale(t, Vector3::one, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
        Ref<GameObject> flying = coin;
        Ref<CoinCollector> self = this;
        Tweens::Move(t, startPos + Vector3(dx, dy, 0), 0.5f)
            .SetEase(Ease::OutQuad)
            .SetUpdate(true)
            .OnComplete([self, flying] {
                // The random pause spreads the landings: 0.5 s of burst, 0.1 to 0.3 s here and 0.8
                // s of flight put each one about 1.4 to 1.6 s after the start.
                Tweens::DelayedCall(
                    Random::Range(0.1f, 0.3f),
                    [self, flying] {
                        if (CoinCollector* collector = self.get()) collector->FlyToTarget(flying.get());
                    },
                    true)
                    .SetLink(flying.get());
            });
    }
}

void CoinCollector::FlyToTarget(GameObject* coin) {
    if (!coin) return;
    Transform* target = targetUI.get();
    // Without a counter the coin tweens to where it already is, so it still lands and returns to
    // the pool.
    const Vector3 to = target ? target->position() : coin->transform()->position();
    Ref<GameObject> flying = coin;
    Ref<CoinCollector> self = this;
    Tweens::Move(coin->transform(), to, 0.8f)
        .SetEase(Ease::InBack)
        .SetUpdate(true)
        .OnComplete([self, flying] {
            if (CoinCollector* collector = self.get()) collector->Land(flying.get());
        });
}

void CoinCollector::Land(GameObject* coin) {
    GameManager* game = GameManager::Instance();
    Manager::SoundManager* sound = game ? game->soundManager.get() : nullptr;
    // A missing sound manager or an empty list skips only the sound; the coin is still despawned.
    if (sound && !sounds.empty()) sound->PlayRandomSoundFX(sounds);
    if (coin) engine::SimplePool::Despawn(coin);
}
