#pragma once
// The shop's remove-ads pack: a click opens the remove-ads offers, on the home screen only.
#include "game/Common.h"

class RemoveAdsPackHandle : public Behaviour {
public:
    COMPONENT_TYPE(RemoveAdsPackHandle)

    void LoadData() {}
    void ClickShowPackAds();

    void Visit(Archive&) override {}
};
