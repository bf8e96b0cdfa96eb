#include "game/flow/CoinCollector.h"

#include "engine/pool/SimplePool.h"
#include "game/foundation/SoundManager.h"
#include "game/flow/GameManager.h"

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
        if (!coin) return;
        Transform* t = coin->transform();
        t->SetParent(transform(), false);
        t->SetPosition(startPos);
        t->SetLocalScale(Vector3::zero);
        const float dx = Random::Range(-150.0f, 150.0f);
        const float dy = Random::Range(-150.0f, 150.0f);
        Tweens::Scale(t, Vector3::one, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
        Ref<GameObject> self = coin;
        Ref<CoinCollector> owner = this;
        Tweens::Move(t, startPos + Vector3(dx, dy, 0), 0.5f).SetEase(Ease::OutQuad).SetUpdate(true).OnComplete([self, owner] {
            Tweens::DelayedCall(
                Random::Range(0.1f, 0.3f),
                [self, owner] {
                    GameObject* c = self.get();
                    CoinCollector* collector = owner.get();
                    if (!c || !collector) return;
                    Transform* target = collector->targetUI.get();
                    const Vector3 to = target ? target->position() : c->transform()->position();
                    Tweens::Move(c->transform(), to, 0.8f).SetEase(Ease::InBack).SetUpdate(true).OnComplete([self, owner] {
                        GameManager* game = GameManager::Instance();
                        Manager::SoundManager* sound = game ? game->soundManager.get() : nullptr;
                        if (CoinCollector* cc = owner.get(); cc && sound && !cc->sounds.empty())
                            sound->PlayRandomSoundFX(cc->sounds);
                        if (GameObject* done = self.get()) engine::SimplePool::Despawn(done);
                    });
                },
                true)
                .SetLink(self.get());
        });
    }
}
