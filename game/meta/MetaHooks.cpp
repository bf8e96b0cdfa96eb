/*
 * Registers a static reset that empties both hooks.
 */
#include "game/meta/MetaHooks.h"

#include "game/Common.h"

namespace {
StaticReset resetMetaHooks([] { MetaHooks::ResetStatics(); });
}

void MetaHooks::ResetStatics() {
    boosterController = nullptr;
    openPopupShop = nullptr;
}
