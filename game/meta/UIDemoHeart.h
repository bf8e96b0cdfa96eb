#pragma once
// A test panel for the hearts: the counter's view and a few developer actions. Nothing opens it.
#include "game/meta/HeartView.h"

class UIDemoHeart : public HeartView {
public:
    COMPONENT_TYPE(UIDemoHeart)

    // 0 or less removes the negated quantity, above 0 adds it.
    void HackAddHeart(int quantity);
    void HackInfinityHeart(int quantity);
    void SubCountDown();
};
