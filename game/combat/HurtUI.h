#pragma once
// The full-screen red flash over the game on every hit of the player, with a hurt sound.
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class UnitController;

class HurtUI : public Behaviour {
public:
    COMPONENT_TYPE(HurtUI)

    static constexpr float kFlashHalf = 0.15f;

    Ref<Image> img;
    Color targetColor = Color(1, 0, 0, 0.5f); // its alpha is the flash's peak
    std::vector<AssetRef<AudioClip>> dieSounds;

    // Play pressed: clear, then listen to the level's player once the level exists.
    void Init();
    void OnTakeDame();
    void OnDie(UnitController* unit);

    void Visit(Archive& a) override { a("img", img)("targetColor", targetColor)("dieSounds", dieSounds); }

private:
    Routine WaitForLevel();
    void SetAlpha(float alpha);

    Ref<UnitController> listened;
};
