#pragma once
// Widens the camera's vertical view on screens narrower than the target, so the board keeps the
// horizontal view it has at the target aspect.
#include "engine/render/Camera.h"
#include "game/Common.h"

namespace Merge3D {

class CameraAspectFix : public Behaviour {
public:
    COMPONENT_TYPE(CameraAspectFix)

    float targetAspect = 0.5625f;
    float defaultFOV = 60;
    Ref<Camera> cam;

    void Visit(Archive& a) override {
        a("targetAspect", targetAspect);
        a("defaultFOV", defaultFOV);
        a("cam", cam);
    }

    void FixFOV();

protected:
    void Start() override { FixFOV(); }
};

} // namespace Merge3D
