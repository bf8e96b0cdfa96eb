#pragma once
// A view of the hearts counter: the count, the countdown text and the stock or infinite icon. Once
// loaded it follows the hearts events until it is switched off or destroyed.
#include "game/Common.h"

class HeartView : public Behaviour {
public:
    Ref<Text> txtQuantityHeart;
    Ref<Text> txtCountDown;
    Ref<GameObject> iconHeartStock;
    Ref<GameObject> iconHearInfinity;
    bool isInit = false;

    // Refreshes, then (once) follows the hearts events.
    void LoadData();
    // Nothing before the hearts controller is loaded.
    void InitUI();

    void Visit(Archive& a) override;

protected:
    // The first LoadData since the view was last released, and the release.
    virtual void OnFollow() {}
    virtual void OnRelease() {}

    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Release();
};
