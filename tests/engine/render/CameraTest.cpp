// Camera conversions between world, viewport and screen points, rays through the screen, and the main
// camera lookup.
#include "engine/render/Camera.h"
#include "EngineFixture.h"
#include "engine/input/Screen.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Default tolerance, in the unit of whatever is compared: world units, viewport fractions or
// pixels.
constexpr float kTol = 1e-3f;

// Checks each axis by itself, so a failure names the axis and prints both vectors in full.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = kTol) {
    EXPECT_NEAR(got.x, want.x, tol) << "x of " << got.ToString() << " vs " << want.ToString();
    EXPECT_NEAR(got.y, want.y, tol) << "y of " << got.ToString() << " vs " << want.ToString();
    EXPECT_NEAR(got.z, want.z, tol) << "z of " << got.ToString() << " vs " << want.ToString();
}

// One camera setup. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores. The angles are in degrees and the rect in fractions of the
// screen.
struct CameraCase {
    std::string name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect rect;
};

class CameraConversions : public EngineTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A portrait screen, so width and height differ and mixing them up shows.
        Screen::SetSize(1080, 1920);
        const CameraCase& c = GetParam();
        GameObject* go = GameObject::Create("camera");
        go->transform()->SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
        cam = go->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        // Both view sizes are set for each case; the orthographic flag decides which one counts.
        cam->fieldOfView = 50;
        cam->orthographicSize = 6;
        cam->rect = c.rect;
    }
    // Points spread over the view at several depths.
    std::vector<Vector3> PointsInView() const {
        // Gives 27 points, three steps on each of three axes. The steps are not symmetric about
        // the centre, so a flipped axis changes the result. The points come from a conversion that
        // is itself under test, so these tests show that the conversions agree; the CameraFrame
        // tests below compare them with fixed numbers.
        std::vector<Vector3> out;
        for (float vx : {0.1f, 0.5f, 0.93f})
            for (float vy : {0.05f, 0.5f, 0.8f})
                for (float depth : {1.0f, 12.5f, 80.0f})
                    out.push_back(cam->ViewportToWorldPoint(Vector3(vx, vy, depth)));
        return out;
    }
    Camera* cam = nullptr;
};

TEST_P(CameraConversions, WorldScreenAndViewportRoundTrip) {
    for (const Vector3& world : PointsInView()) {
        const Vector3 screen = cam->WorldToScreenPoint(world);
        // Float error grows with distance, so the tolerance does too: 0.004 at depth 1 and about
        // 0.16 at depth 80.
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f * (1 + screen.z));
        const Vector3 viewport = cam->WorldToViewportPoint(world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), world, 2e-3f * (1 + viewport.z));
        // Screen values run up to 1920, so they are compared to a twentieth of a pixel rather than
        // with the default.
        ExpectNear(cam->ViewportToScreenPoint(viewport), screen, 0.05f);
        ExpectNear(cam->ScreenToViewportPoint(screen), viewport);
        // Depth is the distance along the view axis.
        EXPECT_NEAR(viewport.z,
                    Vector3::Dot(world - cam->transform()->position(), cam->transform()->forward()), 1e-2f);
    }
}

TEST_P(CameraConversions, ScreenPointRayPassesThroughThePointFromTheNearPlane) {
    for (const Vector3& world : PointsInView()) {
        const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(world));
        const Vector3 toPoint = world - ray.origin;
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
        // The cross product below is also zero for a ray pointing exactly the other way, so the
        // sign has to be checked here.
        EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0) << "the point lies ahead of the ray";
        // For two unit vectors the length of the cross product is the sine of the angle between
        // them, so 1e-3 allows about 0.06 degrees.
        EXPECT_LT(Vector3::Cross(toPoint.normalized(), ray.direction).magnitude(), 1e-3f);
        const Vector3 forward = cam->transform()->forward();
        // The distance is measured along the view axis, not along the ray, which for a perspective
        // camera is longer away from the centre.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), forward), cam->nearClipPlane,
                    1e-3f);
        // Orthographic rays are parallel to the view axis wherever they start on the screen.
        if (cam->orthographic) ExpectNear(ray.direction, forward, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraConversions,
    ::testing::Values(
        CameraCase{"PerspectiveAtOrigin", false, Vector3::zero, Vector3::zero, Rect(0, 0, 1, 1)},
        CameraCase{"PerspectiveTurned", false, Vector3(3, 8, -12), Vector3(35, -60, 10), Rect(0, 0, 1, 1)},
        CameraCase{"PerspectiveHalfViewport", false, Vector3(1, 2, 3), Vector3(0, 90, 0),
                   Rect(0.5f, 0.25f, 0.5f, 0.5f)},
        CameraCase{"OrthographicAtOrigin", true, Vector3::zero, Vector3::zero, Rect(0, 0, 1, 1)},
        CameraCase{"OrthographicTopDown", true, Vector3(0, 20, 0), Vector3(90, 0, 0), Rect(0, 0, 1, 1)},
        CameraCase{"OrthographicTurnedHalfViewport", true, Vector3(-4, 1, 7), Vector3(20, 135, 0),
                   Rect(0, 0, 0.5f, 1)}),
    [](const auto& info) { return info.param.name; });

// An untagged camera with default settings on a screen twice as wide as high, so expected values
// can be worked out by hand.
class CameraFrame : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1000, 500);
        cam = GameObject::Create("camera")->AddComponent<Camera>();
    }
    Camera* cam = nullptr;
};

// The frame is left-handed with y up and z forward: right of the view is +x, the top is +y.
TEST_F(CameraFrame, PerspectiveViewEdgesMapToViewportEdges) {
    cam->fieldOfView = 60;
    // The field of view is vertical, so half of 60 degrees gives the half height: at depth 10 it
    // is 10 * tan 30 = 5.77, and the half width is 11.55.
    const float halfHeight = 10 * Mathf::Tan(30 * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * 2; // aspect 2
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    ExpectNear(cam->WorldToViewportPoint(Vector3(0, 0, 10)), Vector3(0.5f, 0.5f, 10));
    ExpectNear(cam->WorldToViewportPoint(Vector3(halfWidth, halfHeight, 10)), Vector3(1, 1, 10));
    ExpectNear(cam->WorldToScreenPoint(Vector3(-halfWidth, -halfHeight, 10)), Vector3(0, 0, 10), 0.05f);
    ExpectNear(cam->WorldToScreenPoint(Vector3(halfWidth, 0, 10)), Vector3(1000, 250, 10), 0.05f);
    // Turned to look along +x, a point ahead and to the camera's right (world -z) lands right of centre.
    cam->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_GT(cam->WorldToViewportPoint(Vector3(10, 0, -1)).x, 0.5f);
}

TEST_F(CameraFrame, OrthographicSizeIsHalfTheViewHeight) {
    cam->orthographic = true;
    cam->orthographicSize = 4;
    cam->transform()->SetPosition(Vector3(1, 1, -5));
    // Size 4 and aspect 2 give a view reaching 4 up and 8 sideways from (1, 1). Seen from z = -5,
    // the point at z = 0 has depth 5 and the one at z = 30 has depth 35, while the edges stay the
    // same at both.
    ExpectNear(cam->WorldToViewportPoint(Vector3(1 + 8, 1 + 4, 0)), Vector3(1, 1, 5));
    ExpectNear(cam->WorldToViewportPoint(Vector3(1 - 8, 1 - 4, 30)), Vector3(0, 0, 35));
    // Screen y grows upwards, so (0, 500) is the top left corner and the ray starts 8 to the left
    // of the camera and 4 above it.
    const Ray ray = cam->ScreenPointToRay(Vector3(0, 500, 0));
    ExpectNear(ray.origin, Vector3(1 - 8, 1 + 4, -5 + cam->nearClipPlane));
    ExpectNear(ray.GetPoint(2), ray.origin + Vector3(0, 0, 2));
}

TEST_F(CameraFrame, ViewportIsRelativeToTheCameraRect) {
    // The right half and the lower half of a 1000 by 500 screen: 500 by 250 pixels, starting at x
    // = 500, y = 0.
    cam->rect = Rect(0.5f, 0, 0.5f, 0.5f);
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_EQ(cam->pixelHeight(), 250);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    ExpectNear(cam->ViewportToScreenPoint(Vector3(0, 0, 3)), Vector3(500, 0, 3));
    ExpectNear(cam->ViewportToScreenPoint(Vector3(1, 1, 3)), Vector3(1000, 250, 3));
    // The rect's offset is subtracted before dividing: (750 - 500) / 500 and 125 / 250 both give
    // 0.5.
    ExpectNear(cam->ScreenToViewportPoint(Vector3(750, 125, 0)), Vector3(0.5f, 0.5f, 0));
}

TEST_F(CameraFrame, MatricesAgreeWithTheConversions) {
    cam->transform()->SetPositionAndRotation(Vector3(2, 3, 4), Quaternion::Euler(10, 20, 0));
    const Vector3 world(5, 1, 30);
    // The product has to be divided by w to compare with the viewport. The result runs from -1 to
    // 1 across the view, and halving it and adding 0.5 gives the viewport's 0 to 1.
    const Vector3 clip = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(world);
    const Vector3 viewport = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(clip.x * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y * 0.5f + 0.5f, viewport.y, 1e-4f);
    // Camera space looks down -z.
    EXPECT_NEAR(cam->worldToCameraMatrix().MultiplyPoint(world).z, -viewport.z, 1e-3f);
    // The camera sits at the origin of its own space, so this must give back its position.
    ExpectNear(cam->cameraToWorldMatrix().MultiplyPoint(Vector3::zero), Vector3(2, 3, 4));
}

TEST_F(CameraFrame, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr); // untagged
    GameObject* a = GameObject::Create("a");
    a->SetTag("MainCamera");
    Camera* first = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("b");
    b->SetTag("MainCamera");
    Camera* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    // The untagged camera from SetUp counts here although it cannot be the main one.
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Here the component stays enabled and its object is switched off, which must rule the camera
    // out just as disabling the component did.
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    Destroy(a);
    // The check waits for a frame to pass, since Destroy takes effect in the course of the frame
    // and not at the call.
    Frame();
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera still exists on an inactive object and is not counted, which leaves the
    // untagged one.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

} // namespace
