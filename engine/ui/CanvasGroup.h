#pragma once
// Alpha, interactability and raycast blocking for a whole subtree. Groups multiply down the tree until
// one ignores its parents.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
public:
    COMPONENT_TYPE(CanvasGroup)

    float alpha() const { return groupAlpha; }
    void SetAlpha(float value) { groupAlpha = Mathf::Clamp01(value); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Visit(Archive& a) override;

    // Product of the enabled groups' alphas on `go` and above.
    static float EffectiveAlpha(const GameObject* go);
    // False when an enabled group on `go` or above is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    // False when an enabled group on `go` or above does not block raycasts.
    static bool AllowsRaycasts(const GameObject* go);

private:
    float groupAlpha = 1;
};

} // namespace engine
