/*
 * Converts between the object's world position and a viewport point of the camera: the saved point
 * is applied at start and can be captured again from the current position.
 */
#include "game/merge/ScreenPositioner.h"

namespace Merge3D {

REGISTER_COMPONENT(ScreenPositioner);

void ScreenPositioner::Start() {
    if (Camera* camera = mainCamera.get())
        transform()->SetPosition(camera->ViewportToWorldPoint(savedViewportPosition));
}

void ScreenPositioner::GetCurrentParameters() {
    if (Camera* camera = mainCamera.get())
        savedViewportPosition = camera->WorldToViewportPoint(transform()->position());
}

} // namespace Merge3D
