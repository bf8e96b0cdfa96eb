#pragma once
// The overlays' percentage: value over full, to the nearest integer, halves to the even one.
#include "game/Common.h"

inline int LoadingPercent(float value, float full) {
    return full != 0 ? Mathf::RoundToInt(value / full * 100.0f) : 0;
}
