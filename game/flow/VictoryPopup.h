#pragma once
// Pops the win popup's parts in, one after another, each time it becomes active; the title then sways
// for as long as it shows.
#include "game/Common.h"

class VictoryPopup : public Behaviour {
public:
    COMPONENT_TYPE(VictoryPopup)

    Ref<RectTransform> victoryText;
    Ref<RectTransform> mainRewardGroup;
    Ref<RectTransform> multiplierBar;
    Ref<RectTransform> claimButton;
    Ref<RectTransform> nextButton;
    Ref<RectTransform> topCurrencyBar;
    Ref<CanvasGroup> nextBtnCG;

    void Show();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override { Show(); }
    void OnDestroy() override { KillTweens(); }

private:
    void KillTweens();
};
