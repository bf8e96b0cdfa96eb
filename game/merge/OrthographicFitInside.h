#pragma once
// Grows an orthographic camera's size on screens narrower than the target resolution, so the target's
// width stays inside the view.
#include "engine/render/Camera.h"
#include "game/Common.h"

namespace Merge3D {

class OrthographicFitInside : public Behaviour {
public:
    COMPONENT_TYPE(OrthographicFitInside)

    Ref<Camera> cam; // its own camera when not set
    Vector2 targetResolution = Vector2(1080, 1920);
    float initialSize = 0;
    float targetAspect = 0;

    void Visit(Archive& a) override {
        a("cam", cam);
        a("targetResolution", targetResolution);
        a("initialSize", initialSize);
        a("targetAspect", targetAspect);
    }

    void UpdateCameraSize();

protected:
    void Awake() override;
};

} // namespace Merge3D
