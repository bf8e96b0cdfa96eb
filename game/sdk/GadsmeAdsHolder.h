#pragma once
// On an in-game placement object: the object starts switched off, and whenever it is switched on it
// stays on only while the player has not bought no-ads.
#include "game/Common.h"

namespace Kestro::Ads {

class GadsmeAdsHolder : public Behaviour {
public:
    COMPONENT_TYPE(GadsmeAdsHolder)
    void Visit(Archive&) override {}

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Kestro::Ads
