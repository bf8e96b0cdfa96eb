/*
 * Sets the camera's vertical angle from the screen aspect, working from defaultFOV and not the
 * current angle, so repeated calls don't add up.
 */
#include "game/merge/CameraAspectFix.h"

#include "game/merge/ScreenAspect.h"

#include <cmath>

namespace Merge3D {

REGISTER_COMPONENT(CameraAspectFix);

void CameraAspectFix::FixFOV() {
    Camera* camera = cam.get();
    const float aspect = ScreenAspect();
    if (!camera || aspect <= 0) return;
    if (targetAspect > aspect) {
        const float halfRad = defaultFOV * 0.5f * Mathf::Deg2Rad;
        // Half the view's width is aspect times the tangent of the half angle. Target 0.5625 on a
        // 0.45 screen gives a ratio of 1.25, so 60 degrees becomes about 71.6.
        camera->fieldOfView = 2.0f * std::atan(targetAspect / aspect * std::tan(halfRad)) * Mathf::Rad2Deg;
    } else {
        camera->fieldOfView = defaultFOV;
    }
}

} // namespace Merge3D
