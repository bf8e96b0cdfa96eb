/*
 * Keeps the progress of a boss fight and announces it through events, hooks and the bar image.
 * StartRoomPhase resets the state before the derived room's intro plays, AddProgress fills the
 * bar, and filling it calls WinRoom, which kills the boss.
 */
#include "game/combat/BaseBossRoom.h"

#include "engine/render/Render.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"

#include <string>

void BaseBossRoom::Visit(Archive& a) {
    a("maxProgress", maxProgress)("currentProgress", currentProgress)("player", player)("boss", boss);
    a("onStart", onStart)("onTrigger", onTrigger)("onDone", onDone);
    a("progressBar", progressBar)("progressBarImg", progressBarImg)("bossEffect", bossEffect);
    a("choseWeaponOnStart", choseWeaponOnStart)("weapon1", weapon1)("weapon2", weapon2);
    a("iconWeapon1", iconWeapon1)("iconWeapon2", iconWeapon2);
}

int BaseBossRoom::Level() {
    GameManager* game = GameManager::Instance();
    return game ? game->Level() : 1;
}

// An index outside the list is ignored, so a hook list may be shorter than the number of steps.
void BaseBossRoom::RaiseAt(const std::vector<SceneEvent>& hooks, int index) {
    if (index >= 0 && index < static_cast<int>(hooks.size())) hooks[static_cast<std::size_t>(index)].Invoke();
}

void BaseBossRoom::StartRoomPhase() {
    if (GameObject* bar = progressBar.get()) bar->SetActive(true);
    currentProgress = 0;
    won = false;
    Trace::Emit("boss start " + std::to_string(Level()));
    OnRoomStart.Invoke();
    OnProgressChanged.Invoke(0.0f);
    if (Image* fill = progressBarImg.get()) fill->SetFillAmount(0);
    PlayIntroSequence();
    if (choseWeaponOnStart) ChoseWeapon(1);
}

void BaseBossRoom::AddProgress(float amount) {
    // A full bar ignores later input, so the win is not repeated. This also returns before the
    // division below when maxProgress is 0.
    if (currentProgress >= maxProgress) return;
    // The hook is chosen by the progress before the step: at 3 of 10, adding 1 raises onDone[3]
    // and then reports 0.4.
    RaiseAt(onDone, static_cast<int>(currentProgress));
    currentProgress += amount;
    const float fraction = currentProgress / maxProgress;
    OnProgressChanged.Invoke(fraction);
    if (Image* fill = progressBarImg.get()) fill->SetFillAmount(fraction);
    if (currentProgress >= maxProgress) {
        if (ParticleSystem* effect = bossEffect.get())
            effect->Stop(true, ParticleSystemStopBehavior::StopEmitting);
        WinRoom();
    }
}

void BaseBossRoom::WinRoom() {
    Log::Info("BOSS DEFEATED!");
    // Set before the event, so listeners to OnBossDefeated already see IsWon as true.
    won = true;
    Trace::Emit("boss defeated " + std::to_string(Level()));
    OnBossDefeated.Invoke();
    UnitController* unit = boss.get();
    // Deals exactly the hit points left, and skips a boss that is already dead.
    if (unit && !unit->IsDead()) unit->TakeDamage(unit->CurrentHp(), Vector3::zero, false);
}

void BaseBossRoom::ChoseWeapon(int option) {
    GameObject* first = weapon1.get();
    GameObject* second = weapon2.get();
    if (!first || !second) return;
    first->SetActive(option == 1);
    second->SetActive(option == 2);
}

void BaseBossRoom::TurnOffParticle(ParticleSystem* ps) {
    if (ps) ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
}

void BaseBossRoom::PlayAutio(AudioClip* clip) {
    if (Manager::SoundManager* sound = GameManager::GameSoundManager()) sound->PlaySoundFX(clip);
}
