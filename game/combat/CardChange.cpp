/*
 * Steps to the next shot kind on enabling and after each shot, writing it to the owner's
 * bulletPrefab and showing the card mesh of the same index.
 */
#include "game/combat/CardChange.h"

#include "game/combat/HandShooter.h"

REGISTER_COMPONENT(CardChange);

void CardChange::OnEnable() {
    if (owner) owner->OnBulletFire.Add(this, &CardChange::OnBulletFire);
    OnBulletFire();
}

void CardChange::OnDisable() {
    if (owner) owner->OnBulletFire.Remove(this, &CardChange::OnBulletFire);
}

void CardChange::OnBulletFire() {
    if (bullets.empty()) {
        // Nothing to load: the shooter keeps whatever shot it has.
        if (!emptyLogged) Log::Error("CardChange: " + gameObject()->name() + " has no shots to cycle through");
        emptyLogged = true;
        return;
    }
    // Steps before loading: with three kinds the first enable loads kind 1, then shots load 2, 0
    // and 1. Enabling again also moves on by one.
    index += 1;
    if (index >= static_cast<int>(bullets.size())) index = 0;
    if (owner) owner->bulletPrefab = bullets[static_cast<std::size_t>(index)];
    if (cardMesh && index < static_cast<int>(cardMeshs.size()))
        cardMesh->SetMeshKey(cardMeshs[static_cast<std::size_t>(index)]);
}
