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
    // Loads itself like the gold counter, so a bar no owner loads (the lobby's) still counts and opens.
    void Start() override { LoadData(); }
    void OnFollow() override;
    void OnRelease() override;

private:
    ListenerBinding click;
};
