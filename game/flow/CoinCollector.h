#pragma once
// The win popup's coin fly: coins burst out around a point, then fly to the coin counter, each with a
// coin sound when it lands.
#include "game/Common.h"

#include <vector>

class CoinCollector : public Behaviour {
public:
    COMPONENT_TYPE(CoinCollector)

    Ref<GameObject> coinPrefab; // one coin icon
    Ref<Transform> targetUI;    // the coin counter
    int coinAmount = 10;
    std::vector<AssetRef<AudioClip>> sounds;

    void PlayCollectAnimation(const Vector3& startPos);

    void Visit(Archive& a) override;

private:
    void FlyToTarget(GameObject* coin);
    // A coin sound, and the coin back to the pool.
    void Land(GameObject* coin);
};
