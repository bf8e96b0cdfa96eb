#pragma once
// Sizes its own rect to what its content asks for (a layout group's children, a text, a sprite).
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace engine {

class ContentSizeFitter : public UiBehaviour {
public:
    COMPONENT_TYPE(ContentSizeFitter)

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();
    void Visit(Archive& a) override;
    ~ContentSizeFitter() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis, FitMode mode);
};

} // namespace engine
