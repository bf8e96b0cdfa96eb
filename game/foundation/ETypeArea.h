/*
 * Fixes each area's number and pairs it with the text that name lookup and parsing read.
 */
#pragma once
// Shop section.
#include "game/Common.h"

enum class ETypeArea : int { coin = 0, booster = 1, heart = 2 };

template <> struct engine::EnumNames<ETypeArea> {
    static constexpr std::pair<ETypeArea, const char*> table[] = {
        {ETypeArea::coin, "coin"}, {ETypeArea::booster, "booster"}, {ETypeArea::heart, "heart"}};
};
