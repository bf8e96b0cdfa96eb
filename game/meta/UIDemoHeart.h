#pragma once
// A test panel for the hearts: the counter's view and a few developer actions. Nothing opens it.
#include "game/Common.h"

class UIDemoHeart : public Behaviour {
public:
    COMPONENT_TYPE(UIDemoHeart)

    Ref<Text> txtQuantityHeart;
    Ref<Text> txtCountDown;
    Ref<GameObject> iconHeartStock;
    Ref<GameObject> iconHearInfinity;
    bool isInit = false;

    void LoadData();
    void InitUI();
    // 0 or less removes the negated quantity, above 0 adds it.
    void HackAddHeart(int quantity);
    void HackInfinityHeart(int quantity);
    void SubCountDown();

    void Visit(Archive& a) override;

protected:
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Release();
};
