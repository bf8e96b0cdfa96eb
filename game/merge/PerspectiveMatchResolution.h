#pragma once
// Blends a perspective camera's vertical view between keeping the target resolution's width in view (0)
// and keeping its initial vertical view (1).
#include "engine/render/Camera.h"
#include "game/Common.h"

namespace Merge3D {

class PerspectiveMatchResolution : public Behaviour {
public:
    COMPONENT_TYPE(PerspectiveMatchResolution)

    Vector2 targetResolution = Vector2(16, 9);
    float matchWidthOrHeight = 0;
    Ref<Camera> cam;
    float initialFOV = 0;

    void Visit(Archive& a) override {
        a("targetResolution", targetResolution);
        a("matchWidthOrHeight", matchWidthOrHeight);
        a("cam", cam);
        a("initialFOV", initialFOV);
    }

    void UpdateCameraFOV();

protected:
    void Awake() override;
    void Start() override { UpdateCameraFOV(); }
};

} // namespace Merge3D
