/*
 * Scene events arrive here by name: an impact is forwarded to whichever callback is set at that
 * moment, a hurt plays its clip through the game's sound manager.
 */
#include "game/combat/HandBossSceneController.h"

#include "game/flow/GameManager.h"

REGISTER_COMPONENT(HandBossSceneController);
INVOKABLE(HandBossSceneController, OnImpact);
INVOKABLE(HandBossSceneController, OnHurt);

void HandBossSceneController::OnImpact() {
    if (onImpact) onImpact();
}

void HandBossSceneController::OnHurt() {
    PlayAutio(hurtClip.get());
}

void HandBossSceneController::PlayAutio(AudioClip* clip) {
    if (Manager::SoundManager* sound = GameManager::GameSoundManager()) sound->PlaySoundFX(clip);
}
