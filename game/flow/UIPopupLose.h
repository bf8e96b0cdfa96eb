#pragma once
// The level-lost popup: retry and home both show an interstitial and go back to the lobby, where the
// same level waits.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupLose : public UIBase {
public:
    COMPONENT_TYPE(UIPopupLose)

    static constexpr const char* kPlacement = "lose_placement";

    Ref<CanvasGroup> canvasGroup; // the popup's content, faded in
    AssetRef<AudioClip> loseSound;

    void LoadData() {}
    void ClickRetry();
    void ClickBackHome();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;

private:
    void BackToLobby();
};
