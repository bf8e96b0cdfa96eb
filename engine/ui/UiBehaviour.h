#pragma once
// Base of the UI components: reaches the object's rect, and brings it up to date when enabled.
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiBehaviour : public Behaviour {
public:
    // The object's transform as a rect; null on an object with a plain Transform.
    RectTransform* rectTransform() const { return GetRectTransform(this); }
    bool IsActive() const { return isActiveAndEnabled(); }

protected:
    void OnEnable() override {
        if (RectTransform* rt = rectTransform()) rt->RefreshChain();
    }
};

} // namespace engine
