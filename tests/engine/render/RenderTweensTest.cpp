// Material and sprite renderer tweens: they reach their end values and die with what they animate.
#include "engine/render/RenderTweens.h"
#include "EngineFixture.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class RenderTweensTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("door");
        renderer = go->AddComponent<MeshRenderer>();
        // The renderer is given the address of the fixture's own material, so a tween that wrote
        // to the shared asset by mistake would show in `asset`.
        renderer->SetSharedMaterial(&asset);
        asset.SetFloat("_CutoutRadius", 1);
        asset.color = Color(1, 1, 1, 1);
    }
    Material asset;
    GameObject* go = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(RenderTweensTest, MaterialPropertiesReachTheirEndValues) {
    // material() gives the renderer its own copy, and the tweens write to that. This is why
    // `asset` still reads 1 at the end.
    Material* m = renderer->material();
    RenderTweens::Float(m, "_CutoutRadius", 0, 1).SetEase(Ease::Linear);
    RenderTweens::Fade(m, 0.25f, 1).SetEase(Ease::Linear);
    RenderTweens::Color(m, "_Rim", Color::red, 1).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_NEAR(m->GetFloat("_CutoutRadius"), 0.5f, 1e-5f);
    // Half of the way from 1 to 0.25 is 1 - 0.75 * 0.5 = 0.625.
    EXPECT_NEAR(m->color.a, 0.625f, 1e-5f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_CutoutRadius"), 0);
    EXPECT_FLOAT_EQ(m->color.a, 0.25f);
    EXPECT_EQ(m->color, Color(1, 1, 1, 0.25f)) << "fading leaves the colour's channels";
    EXPECT_EQ(m->GetColor("_Rim"), Color::red);
    EXPECT_FLOAT_EQ(asset.GetFloat("_CutoutRadius"), 1) << "the shared asset is untouched";
}

TEST_F(RenderTweensTest, ATweenOfARendererOwnMaterialDiesWithTheRenderer) {
    Tween t = RenderTweens::Float(renderer->material(), "_CutoutRadius", 0, 2);
    Tween fade = RenderTweens::Fade(renderer->material(), 0, 2);
    Frame(0.25f);
    Destroy(go);
    // Only 1.25 s of the 2 s have passed by the end, so the tweens can be inactive only because
    // their renderer died. The material went with it and must not be read any more.
    Frames(4, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(RenderTweensTest, KillByMaterialFindsItsTweens) {
    Material* m = renderer->material();
    Tween t = RenderTweens::Float(m, "_CutoutRadius", 0, 1);
    EXPECT_TRUE(Tweens::IsTweening(m));
    // Kill() answers how many tweens it ended. No frame has run before it, so the value must still
    // be the starting 1 after 2 s, twice the tween's duration.
    EXPECT_EQ(Tweens::Kill(m), 1);
    Frames(8, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(m->GetFloat("_CutoutRadius"), 1);
}

TEST_F(RenderTweensTest, SpriteRendererColourAndFadeDieWithTheirObject) {
    GameObject* shadow = GameObject::Create("shadow");
    SpriteRenderer* sprite = shadow->AddComponent<SpriteRenderer>();
    RenderTweens::Fade(sprite, 0, 1).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-5f);
    EXPECT_EQ(sprite->color.r, 1);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);

    // The tween is bound to the sprite renderer, so destroying the object has to end it before it
    // writes to the renderer again.
    Tween tint = RenderTweens::Color(sprite, Color::red, 1);
    Frame(0.25f);
    Destroy(shadow);
    Frames(4, 0.25f);
    EXPECT_FALSE(tint.IsActive());
}

TEST_F(RenderTweensTest, NullTargetsGiveAnInactiveTween) {
    LogCapture log;
    EXPECT_FALSE(RenderTweens::Float(nullptr, "_CutoutRadius", 0, 1).IsActive());
    // Fade() takes a material or a sprite renderer, so a bare nullptr would be ambiguous; the cast
    // picks the sprite overload. Each refused call logs one warning.
    EXPECT_FALSE(RenderTweens::Fade(static_cast<SpriteRenderer*>(nullptr), 0, 1).IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

} // namespace
