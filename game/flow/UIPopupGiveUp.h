#pragma once
// The confirmation before leaving a level midway: retry (the level again from the lobby's play) or home;
// exactly one of its two buttons shows.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupGiveUp : public UIBase {
public:
    COMPONENT_TYPE(UIPopupGiveUp)

    Ref<GameObject> btnRetry;
    Ref<GameObject> btnBackHome;

    void LoadData(bool isRetry);
    // Back to the lobby, whose play starts the level again once the lobby has fully arrived (level 1
    // starts by itself), so one level start is recorded.
    void ClickRetryLevel();
    void ClickBackHome();

    void Visit(Archive& a) override;
};
