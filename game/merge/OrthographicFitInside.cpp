#include "game/merge/OrthographicFitInside.h"

#include "game/merge/ScreenAspect.h"

#include <cmath>

namespace Merge3D {

REGISTER_COMPONENT(OrthographicFitInside);

void OrthographicFitInside::Awake() {
    if (!cam) cam = GetComponent<Camera>();
    if (Camera* camera = cam.get()) initialSize = camera->orthographicSize;
    targetAspect = targetResolution.x / targetResolution.y;
    UpdateCameraSize();
}

void OrthographicFitInside::UpdateCameraSize() {
    Camera* camera = cam.get();
    if (!camera) return;
    const float aspect = ScreenAspect();
    // A screen without height or a target without one leaves the size as it was set.
    if (aspect <= 0 || !std::isfinite(targetAspect)) return;
    camera->orthographicSize = targetAspect <= aspect ? initialSize : initialSize * targetAspect / aspect;
}

} // namespace Merge3D
