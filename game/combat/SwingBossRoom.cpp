/*
 * The intro coroutine walks the player to the stand point, turns it to the boss and only then
 * opens input; after that each input adds one step until the room is won.
 */
#include "game/combat/SwingBossRoom.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(SwingBossRoom);
INVOKABLE(SwingBossRoom, HandleUserInput);

void SwingBossRoom::Visit(Archive& a) {
    BaseBossRoom::Visit(a);
    a("playerStandPoint", playerStandPoint)("isReadyForSwing", isReadyForSwing);
}

void SwingBossRoom::PlayIntroSequence() {
    StartRoutine(Intro());
}

Routine SwingBossRoom::Intro() {
    // A move order lasts one frame, so the player is walked every frame until it arrives.
    while (player && playerStandPoint &&
           Vector3::Distance(player->transform()->position(), playerStandPoint->position()) > 0.1f) {
        player->MoveTo(playerStandPoint->position());
        co_await NextFrame{};
    }
    // The walk also ends when the player disappears, so it is tested again here.
    if (!player) co_return;
    player->StopMoving();
    if (boss) player->FaceTarget(boss->transform()->position());
    isReadyForSwing = true;
}

void SwingBossRoom::HandleUserInput() {
    if (isReadyForSwing && !IsWon()) AddProgress(1);
}
