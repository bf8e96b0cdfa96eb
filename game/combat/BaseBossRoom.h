#pragma once
// The boss room attached to a boss enemy: once the encounter loop hands the boss over, the room plays
// its intro and turns each input into one step of a scripted beating that fills a bar; a full bar kills
// the boss through the ordinary death, so the level goes on as after any kill.
#include "engine/content/Registry.h"
#include "game/Common.h"
#include "game/combat/BossEvents.h"

#include <vector>

class UnitController;

class BaseBossRoom : public Behaviour {
public:
    float maxProgress = 10;
    float currentProgress = 0;
    Ref<UnitController> player;
    Ref<UnitController> boss;
    Event<> OnRoomStart;
    Event<float> OnProgressChanged; // the new fill fraction
    Event<> OnBossDefeated;
    std::vector<SceneEvent> onStart, onTrigger, onDone; // per step; a missing entry is no hook
    Ref<GameObject> progressBar;
    Ref<Image> progressBarImg;
    Ref<ParticleSystem> bossEffect;
    bool choseWeaponOnStart = false;
    Ref<GameObject> weapon1, weapon2;
    AssetRef<Sprite> iconWeapon1, iconWeapon2;

    virtual void StartRoomPhase();
    virtual void PlayIntroSequence() = 0;
    virtual void HandleUserInput() = 0;
    virtual void WinRoom();

    void AddProgress(float amount);
    void ChoseWeapon(int option);
    void TurnOffParticle(ParticleSystem* ps);
    void PlayAutio(AudioClip* clip);

    bool IsWon() const { return won; }

    void Visit(Archive& a) override;

protected:
    // The level's number for the trace.
    static int Level();
    static void RaiseAt(const std::vector<SceneEvent>& hooks, int index);

private:
    bool won = false;
};
