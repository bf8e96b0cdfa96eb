#pragma once
// A canvas: the root of a UI tree. A root canvas in screen space fills the screen (Screen::width by
// Screen::height pixels, divided by its scale factor), so its world space is screen pixels with the
// origin at the bottom-left. An overlay is drawn over every camera; a screen-space camera canvas with
// its worldCamera (without one it is an overlay); a world-space canvas keeps its own pose and is drawn
// by every camera that sees its layer. Every render mode is raycast as an overlay. Canvases sort by
// sortingOrder (higher on top); a nested canvas sorts apart only with overrideSorting.
#include "engine/render/Camera.h"
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UiBehaviour {
public:
    COMPONENT_TYPE(Canvas)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    int sortingLayerID = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    float planeDistance = 100;
    float referencePixelsPerUnit = 100;
    Ref<Camera> worldCamera; // the camera a screen-space camera canvas is drawn with

    bool isRootCanvas() const;
    // The topmost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // The canvas whose sortingOrder orders this one's elements: itself when root or overriding.
    const Canvas* SortingCanvas() const;
    // Screen pixels per canvas unit: the scaler's when there is one.
    float scaleFactor() const;
    void SetScaleFactor(float value) { ownScale = value; }

    void Visit(Archive& a) override;

    // Lays out every root canvas against the screen, brings rects in line and runs layout groups and
    // size fitters. Runs at the input stage and the render stage of every frame.
    static void ForceUpdateCanvases();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();
    ~Canvas() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitScreen();
    float ownScale = 1;
    bool listed = false;
};

} // namespace engine
