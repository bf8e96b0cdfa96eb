/*
 * Reads the no_ads preference afresh at each activation, so a purchase takes effect when the
 * object is next enabled.
 */
#include "game/sdk/GadsmeAdsHolder.h"

#include "game/foundation/KestroPlayerPrefs.h"

namespace Kestro::Ads {

REGISTER_COMPONENT(GadsmeAdsHolder);

void GadsmeAdsHolder::Awake() {
    gameObject()->SetActive(false);
}

void GadsmeAdsHolder::OnEnable() {
    if (KestroPlayerPrefs::GetBool("no_ads", false)) gameObject()->SetActive(false);
}

} // namespace Kestro::Ads
