#pragma once
// The hearts counter button: count, countdown and the stock or infinite icon; opens the shop or the
// more-hearts popup.
#include "game/Common.h"

// The hearts count, the countdown text and which icon shows; nothing before the controller is loaded.
void ShowHearts(const Ref<Text>& quantity, const Ref<Text>& countDown, const Ref<GameObject>& iconStock,
                const Ref<GameObject>& iconInfinity);

class ButtonHeartHandle : public Behaviour {
public:
    COMPONENT_TYPE(ButtonHeartHandle)

    Ref<Text> txtQuantityHeart;
    Ref<Text> txtCountDown;
    Ref<GameObject> iconHeartStock;
    Ref<GameObject> iconHearInfinity;
    Ref<Button> heartButton;
    bool isInit = false;

    // Refreshes, then (once) follows the hearts events and binds the click.
    void LoadData();
    void InitUI();
    // With hearts or infinite: the shop at hearts; with none: the more-hearts popup.
    void ClickHeart();

    void Visit(Archive& a) override;

protected:
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Release();
    Ref<Button> boundButton;
    EventToken clickToken = 0;
};
