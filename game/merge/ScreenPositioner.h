#pragma once
// Places its object at a saved viewport point of the main camera, so an overlay keeps its place on
// every screen shape.
#include "engine/render/Camera.h"
#include "game/foundation/Singleton.h"

namespace Merge3D {

class ScreenPositioner : public MySingleton<ScreenPositioner> {
public:
    COMPONENT_TYPE(ScreenPositioner)

    Ref<Camera> mainCamera;
    Vector3 savedViewportPosition; // x, y across the view; z the distance in front of the camera

    void Visit(Archive& a) override {
        a("mainCamera", mainCamera);
        a("savedViewportPosition", savedViewportPosition);
    }

    void Init() override {}
    // Stores where the object now stands in the camera's viewport (an editing aid).
    void GetCurrentParameters();

protected:
    void Start() override;
};

} // namespace Merge3D
