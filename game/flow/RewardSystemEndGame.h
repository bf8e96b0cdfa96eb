#pragma once
// The win popup's multiplier bar: a needle slides from end to end and back without end; the zone under
// it (UI objects named "Vung_x2", "Vung_x3", "Vung_x5") gives the multiplier, shown live as "+N".
#include "game/Common.h"

class RewardSystemEndGame : public Behaviour {
public:
    COMPONENT_TYPE(RewardSystemEndGame)

    Ref<RectTransform> indicator;   // the needle
    Ref<RectTransform> progressBar; // its width is the needle's travel
    Ref<Text> rewardText;
    Ref<GameObject> coinIcon;
    float moveDuration = 1.5f; // one pass from end to end
    int baseReward = 0;
    Tween moveTween;
    int cachedMulti = 1;

    void StartIndicatorSequence(int reward);
    // Pauses the needle, plays the result animation and answers the multiplier under it.
    int PauseAndGetMultiplier();
    void ResumeSystem();
    void ConfirmRewardEffects();
    void AnimateRewardResult(int multiplier);
    void UpdateRewardTextRealtime();
    // The first hit under the needle whose name holds a zone decides ("Vung_x5" before "Vung_x3" before
    // "Vung_x2" within one name); 1 over no zone.
    int DetectMultiplierByRaycast() const;

    void Visit(Archive& a) override;

protected:
    void OnDisable() override { moveTween.Kill(); }
};
