#pragma once
// A camera: projection, viewport and the conversions between world, viewport and screen points.
// The camera looks along its transform's +z with y up (left-handed); the screen origin is the bottom-left
// pixel and viewport coordinates run 0..1 across the camera's own rect. A point's z in viewport and
// screen space is its distance in front of the camera, along the view axis.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderWorld.h"

#include <array>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Base cameras render on their own; overlay cameras are drawn by a base camera's stack.
enum class CameraRenderType { Base = 0, Overlay = 1 };

class Camera : public Behaviour {
public:
    COMPONENT_TYPE(Camera)
    Camera() { proxy = RenderWorld::AddCamera(this); }
    ~Camera() override { RenderWorld::RemoveCamera(proxy); }
    RenderHandle renderHandle() const { return proxy; }

    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees
    float orthographicSize = 5; // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect = Rect(0, 0, 1, 1); // normalised viewport on the screen
    float depth = 0;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 0);
    std::array<float, 32> layerCullDistances{}; // 0: the far plane
    bool layerCullSpherical = false;
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> cameraStack; // overlays drawn after this camera

    void Visit(Archive& a) override;

    // The first enabled camera on an active object tagged "MainCamera", in enable order; null if none.
    static Camera* main();
    // Enabled cameras on active objects, in enable order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Width over height of the pixel rect, unless set.
    float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // OpenGL convention: camera space looks down -z, clip z in [-1, 1].
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the point: away from the eye (perspective) or along +z (orthographic).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectOverride = 0;
    RenderHandle proxy;
};

} // namespace engine
