#pragma once
// The game manager's three overlays.
#include "game/flow/UIPopupLoading.h"
#include "game/flow/UIPopupLoadingLoop.h"
#include "game/flow/UISplashLoading.h"
