#pragma once
// The hearts counter button: the hearts view, and a click that opens the shop or the more-hearts popup.
#include "game/foundation/ListenerBinding.h"
#include "game/meta/HeartView.h"

class ButtonHeartHandle : public HeartView {
public:
    COMPONENT_TYPE(ButtonHeartHandle)

    Ref<Button> heartButton;

    // With hearts or infinite: the shop at hearts; with none: the more-hearts popup.
    void ClickHeart();

    void Visit(Archive& a) override;

protected:
    void OnFollow() override;
    void OnRelease() override;

private:
    ListenerBinding click;
};
