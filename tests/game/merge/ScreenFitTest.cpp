// The merge scene's camera and screen fitting on a 9:16 phone, a taller phone and a landscape screen.
#include "EngineFixture.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/merge/CameraAspectFix.h"
#include "game/merge/OrthographicFitInside.h"
#include "game/merge/PerspectiveMatchResolution.h"
#include "game/merge/ScreenPositioner.h"

namespace {

using namespace Merge3D;

struct ScreenCase {
    int width, height;
    float aspectFixFov;   // CameraAspectFix with its defaults
    float orthoSize;      // OrthographicFitInside from size 10, target 1080 x 1920
    float matchWidthFov;  // PerspectiveMatchResolution from 60 degrees, target 1080 x 1920, match 0
    float matchHalfFov;   // the same with match 0.5
    float viewportRightX; // ScreenPositioner at viewport (1, 0.5, 10) of a 60-degree camera at the origin
};

const ScreenCase kScreens[] = {
    {1080, 1920, 60.0f, 10.0f, 60.0f, 60.0f, 3.2476f},
    {1080, 2400, 71.635f, 12.5f, 71.635f, 65.818f, 2.5981f},
    {1920, 1080, 60.0f, 10.0f, 20.705f, 40.352f, 10.264f},
};

class ScreenFitTest : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }
    // An inactive object with a camera, so fields can be set before the creation handlers run.
    Camera* InactiveCamera(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<Camera>();
    }
};

TEST_P(ScreenFitTest, CameraAspectFixKeepsTheTargetWidth) {
    Camera* cam = InactiveCamera("Board Camera");
    auto* fix = cam->gameObject()->AddComponent<CameraAspectFix>();
    fix->cam = cam;
    cam->gameObject()->SetActive(true);
    Frame(); // Start
    EXPECT_NEAR(cam->fieldOfView, GetParam().aspectFixFov, 0.01f);
}

TEST_P(ScreenFitTest, OrthographicFitInsideGrowsOnNarrowScreens) {
    Camera* cam = InactiveCamera("Overlay Camera");
    cam->orthographic = true;
    cam->orthographicSize = 10;
    auto* fit = cam->gameObject()->AddComponent<OrthographicFitInside>(); // finds its own camera
    cam->gameObject()->SetActive(true);
    EXPECT_NEAR(cam->orthographicSize, GetParam().orthoSize, 0.001f);
    EXPECT_FLOAT_EQ(fit->initialSize, 10.0f);
    fit->UpdateCameraSize(); // from the initial size again, not from the grown one
    EXPECT_NEAR(cam->orthographicSize, GetParam().orthoSize, 0.001f);
}

TEST_P(ScreenFitTest, PerspectiveMatchBlendsWidthAndHeight) {
    const std::pair<float, float> matches[] = {
        {0.0f, GetParam().matchWidthFov}, {0.5f, GetParam().matchHalfFov}, {1.0f, 60.0f}, {3.0f, 60.0f}};
    for (const auto& [match, fov] : matches) {
        Camera* cam = InactiveCamera("Camera");
        auto* fit = cam->gameObject()->AddComponent<PerspectiveMatchResolution>();
        fit->cam = cam;
        fit->targetResolution = Vector2(1080, 1920);
        fit->matchWidthOrHeight = match;
        cam->gameObject()->SetActive(true);
        Frame();
        EXPECT_NEAR(cam->fieldOfView, fov, 0.01f) << "match " << match;
        EXPECT_FLOAT_EQ(fit->initialFOV, 60.0f);
    }
}

TEST_P(ScreenFitTest, ScreenPositionerPlacesAtTheViewportPoint) {
    Camera* cam = InactiveCamera("Main Camera");
    cam->gameObject()->SetActive(true);
    GameObject* go = GameObject::Create("Badge");
    go->SetActive(false);
    auto* positioner = go->AddComponent<ScreenPositioner>();
    positioner->mainCamera = cam;
    positioner->savedViewportPosition = Vector3(1, 0.5f, 10);
    go->SetActive(true);
    Frame();
    const Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, GetParam().viewportRightX, 0.001f);
    EXPECT_NEAR(p.y, 0.0f, 0.001f);
    EXPECT_NEAR(p.z, 10.0f, 0.001f);

    // Reading the point back gives the saved one.
    positioner->savedViewportPosition = Vector3::zero;
    positioner->GetCurrentParameters();
    EXPECT_NEAR(positioner->savedViewportPosition.x, 1.0f, 1e-4f);
    EXPECT_NEAR(positioner->savedViewportPosition.y, 0.5f, 1e-4f);
    EXPECT_NEAR(positioner->savedViewportPosition.z, 10.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

} // namespace
