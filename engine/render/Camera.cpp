/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the list that allCameras filters and main searches. World and
 * screen conversions meet in viewport space: pixelRect ties it to the screen, while aspect, taken
 * from that same rect unless overridden, shapes both the projection matrix and the way back to
 * world space.
 */
#include "engine/render/Camera.h"

#include "engine/content/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {

REGISTER_COMPONENT(Camera);

namespace {
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
const StaticReset resetCameras([] { Enabled().clear(); });
} // namespace

void Camera::Visit(Archive& a) {
    a("orthographic", orthographic);
    a("fieldOfView", fieldOfView);
    a("orthographicSize", orthographicSize);
    a("nearClipPlane", nearClipPlane);
    a("farClipPlane", farClipPlane);
    a("rect", rect);
    a("depth", depth);
    a("cullingMask", cullingMask);
    a("clearFlags", clearFlags);
    a("backgroundColor", backgroundColor);
    // The fixed array passes through the archive as a vector. On reading, a shorter list leaves
    // the remaining layers at 0 and entries past the array's size are ignored.
    std::vector<float> distances(layerCullDistances.begin(), layerCullDistances.end());
    a("layerCullDistances", distances);
    if (a.IsReading())
        for (std::size_t i = 0; i < layerCullDistances.size(); ++i)
            layerCullDistances[i] = i < distances.size() ? distances[i] : 0.0f;
    a("layerCullSpherical", layerCullSpherical);
    a("renderType", renderType);
    a("cameraStack", cameraStack);
}

// Dropping any earlier entry first prevents duplicates and sends a re-enabled camera to the end:
// with A and B listed, toggling A gives B, A, so main then finds B first if both are tagged.
void Camera::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& c : Enabled())
        if (c && c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// Clamps the edges rather than the width, so a rect partly off screen shrinks: x -0.25 with width
// 0.5 on an 800 pixel screen covers pixels 0 to 200.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's own scale out of the view. The z flip is applied after the
    // inverse, turning the transform's forward +z into the -z that projectionMatrix expects.
    const Matrix4x4 pose = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * pose.inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1);
    const float w = clip.w != 0 ? clip.w : 1e-30f;
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, distance = viewport.z;
    float halfHeight = orthographicSize;
    // The visible half height grows with distance: at 60 degrees and distance 10 it is about 5.77.
    // Works in the transform's own axes, where forward is +z, so no flip is needed.
    if (!orthographic) halfHeight = distance * Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 local(nx * halfHeight * aspect(), ny * halfHeight, distance);
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // A rect with no width or height gives 0 on that axis instead of dividing by zero.
    return Vector3(r.width != 0 ? (screen.x - r.x) / r.width : 0,
                   r.height != 0 ? (screen.y - r.y) / r.height : 0, screen.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The perspective direction is the offset from the eye to the near-plane point, so it depends on a
// non-zero nearClipPlane.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine
