#include "game/merge/PerspectiveMatchResolution.h"

#include "game/merge/ScreenAspect.h"

#include <cmath>

namespace Merge3D {

REGISTER_COMPONENT(PerspectiveMatchResolution);

void PerspectiveMatchResolution::Awake() {
    if (Camera* camera = cam.get()) initialFOV = camera->fieldOfView;
}

void PerspectiveMatchResolution::UpdateCameraFOV() {
    Camera* camera = cam.get();
    if (!camera) return;
    const float aspect = ScreenAspect();
    const float target = targetResolution.x / targetResolution.y;
    // A screen without height or a target without one leaves the view as it was set.
    if (aspect <= 0 || !std::isfinite(target)) return;
    const float widthFOV =
        2.0f * std::atan(std::tan(initialFOV * 0.5f * Mathf::Deg2Rad) * target / aspect) * Mathf::Rad2Deg;
    camera->fieldOfView = widthFOV + (initialFOV - widthFOV) * Mathf::Clamp01(matchWidthOrHeight);
}

} // namespace Merge3D
