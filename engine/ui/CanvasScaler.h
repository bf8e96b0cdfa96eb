#pragma once
// Scales a root canvas to the screen: by a constant factor, by the screen against a reference
// resolution, or by the screen's dpi.
#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasScaler : public UiBehaviour {
public:
    COMPONENT_TYPE(CanvasScaler)

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution = Vector2(800, 600);
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 width, 1 height, between: a blend in log space
    float referencePixelsPerUnit = 100;
    float defaultSpriteDPI = 96;
    float fallbackScreenDPI = 96;

    // The scale this scaler gives for a screen of that size and dpi.
    float ComputeScale(float screenWidth, float screenHeight, float dpi) const;

    void Visit(Archive& a) override;
};

} // namespace engine
