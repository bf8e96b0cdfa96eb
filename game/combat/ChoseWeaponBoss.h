#pragma once
// The finisher choice before a boss room's last step: a free finisher, or the second one plus a coin
// bonus for watching a rewarded ad.
#include "game/flow/FlowHooks.h"

class BaseBossRoom;

class ChoseWeaponBoss : public BossChoicePanel {
public:
    COMPONENT_TYPE(ChoseWeaponBoss)

    static constexpr const char* kPlacement = "chose_weapon_boss";

    Ref<Button> option1Btn, option2Btn;
    Ref<Image> bgImg;
    Ref<Image> weapon1, weapon2;
    Ref<Transform> option1, option2;
    Ref<Text> coinsTxt;
    int coins = 0;

    void Open(Sprite* weapon1, Sprite* weapon2) override;
    void Option1();
    void Option2();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The room of the encounter loop's current enemy; null once it was won or the level ended.
    static BaseBossRoom* LiveRoom();
    void SetButtons(bool interactable);
    void Finish(int option);

    Sequence popIn;
    bool adShowing = false;
};
