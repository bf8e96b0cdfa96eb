#pragma once
// Cycles a hand shooter through its shot kinds: after every shot the next kind is loaded and its card
// shown in the hand, so the card in the hand is always the one thrown next.
#include "engine/content/Registry.h"
#include "engine/render/MeshFilter.h"
#include "game/Common.h"

#include <string>
#include <vector>

class HandShooter;

class CardChange : public Behaviour {
public:
    COMPONENT_TYPE(CardChange)

    Ref<HandShooter> owner;
    std::vector<AssetRef<GameObject>> bullets;
    Ref<engine::MeshFilter> cardMesh;
    std::vector<std::string> cardMeshs; // mesh keys, index-matched to `bullets`
    int index = 0;

    void OnBulletFire();

    void Visit(Archive& a) override {
        a("owner", owner)("bullets", bullets)("cardMesh", cardMesh)("cardMeshs", cardMeshs);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool emptyLogged = false;
};
