// Renderer materials (shared asset vs the renderer's own copy), property blocks, meshes and bounds.
#include "EngineFixture.h"
#include "engine/content/Archive.h"
#include "engine/content/Instantiate.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <memory>

using namespace engine;

namespace {

// Two renderers share one asset. Tests change things through `a`, while `b` shows what a renderer
// that never asked for its own material still sees.
class RendererMaterials : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        asset = std::make_unique<Material>();
        asset->SetName("Red");
        asset->color = Color::red;
        asset->SetFloat("_CutoutRadius", 1);
        a = GameObject::Create("a")->AddComponent<MeshRenderer>();
        b = GameObject::Create("b")->AddComponent<MeshRenderer>();
        a->SetSharedMaterial(asset.get());
        b->SetSharedMaterial(asset.get());
    }
    std::unique_ptr<Material> asset;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(RendererMaterials, MaterialIsTheRendererOwnCopyMadeOnFirstUse) {
    // The first call of material() copies the asset and puts the copy in the renderer's slot. From
    // then on sharedMaterial() answers the copy too, and the renderer no longer follows changes to
    // the asset.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, asset.get());
    EXPECT_EQ(a->material(), own) << "later calls answer the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy takes the asset's place";
    EXPECT_TRUE(a->OwnsMaterial(own));
    EXPECT_EQ(own->color, Color::red);
    EXPECT_FLOAT_EQ(own->GetFloat("_CutoutRadius"), 1);

    own->color = Color::blue;
    own->SetFloat("_CutoutRadius", 0);
    EXPECT_EQ(asset->color, Color::red);
    EXPECT_FLOAT_EQ(asset->GetFloat("_CutoutRadius"), 1);
    EXPECT_EQ(b->sharedMaterial(), asset.get());

    // Changing the shared asset reaches every renderer still using it.
    b->sharedMaterial()->color = Color::green;
    EXPECT_EQ(asset->color, Color::green);
    EXPECT_EQ(own->color, Color::blue);
}

TEST_F(RendererMaterials, SettingASharedMaterialReplacesTheCopy) {
    Material* own = a->material();
    Material other;
    a->SetSharedMaterial(&other);
    EXPECT_EQ(a->sharedMaterial(), &other);
    // The slot holds an asset the renderer does not own again, so material() has to make a new
    // copy and may not hand out the earlier one.
    Material* again = a->material();
    EXPECT_NE(again, own);
    EXPECT_NE(again, &other);
}

TEST_F(RendererMaterials, EverySlotGetsItsOwnCopy) {
    Material second;
    a->SetSharedMaterials({asset.get(), &second});
    // materials() does for every slot what material() does for one: each asset is replaced by an
    // owned copy. The comparison at the end is by pointer and in slot order.
    const std::vector<Material*> own = a->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_TRUE(a->OwnsMaterial(own[0]));
    EXPECT_TRUE(a->OwnsMaterial(own[1]));
    EXPECT_EQ(a->sharedMaterials(), own);
}

TEST_F(RendererMaterials, WithoutAMaterialTheCopyIsADefaultOne) {
    MeshRenderer* bare = GameObject::Create("bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    // Asking for an own material never leaves the caller with null: an empty slot is filled with a
    // new white material.
    Material* own = bare->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->color, Color::white);
}

// A copied object keeps the asset it shares, and takes a copy of its own of a renderer-owned material,
// so it outlives the original.
TEST_F(RendererMaterials, InstantiateKeepsSharedAssetsAndCopiesOwnMaterials) {
    // `b` never called material(), so its slot still holds the asset, and the copied object must
    // point to the very same one.
    GameObject* copyOfB = Instantiate(b->gameObject());
    ASSERT_NE(copyOfB, nullptr);
    EXPECT_EQ(copyOfB->GetComponent<MeshRenderer>()->sharedMaterial(), asset.get());

    a->material()->color = Color::blue;
    GameObject* copyOfA = Instantiate(a->gameObject());
    ASSERT_NE(copyOfA, nullptr);
    MeshRenderer* copied = copyOfA->GetComponent<MeshRenderer>();
    // Read through sharedMaterial() on purpose: material() would make a copy on the spot and hide
    // that Instantiate() had left the original's material in the slot.
    Material* theirs = copied->sharedMaterial();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, a->material());
    EXPECT_TRUE(copied->OwnsMaterial(theirs));
    EXPECT_EQ(theirs->color, Color::blue);

    Destroy(a->gameObject());
    // The frame lets the destruction take place. The copied renderer must still find a blue
    // material, which shows it does not lean on the one the original owned.
    Frame();
    ASSERT_NE(copied->sharedMaterial(), nullptr);
    EXPECT_EQ(copied->sharedMaterial()->color, Color::blue);
}

TEST_F(RendererMaterials, PropertyBlockOverridesWithoutTouchingMaterials) {
    MaterialPropertyBlock block;
    // The block is filled by the call; a renderer that was never given one leaves it empty.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());

    block.SetFloat("_Flash", 0.5f);
    block.SetColor("_Color", Color::yellow);
    a->SetPropertyBlock(block);
    block.SetFloat("_Flash", 1); // the renderer kept its own copy

    MaterialPropertyBlock read;
    a->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_Flash"), 0.5f);
    EXPECT_EQ(read.GetColor("_Color"), Color::yellow);
    EXPECT_FALSE(read.HasFloat("_Other"));
    // Overrides live beside the materials, so setting them must not trigger the copy that
    // material() makes, and `a` keeps sharing the asset.
    EXPECT_EQ(a->sharedMaterial(), asset.get()) << "no copy made";
    EXPECT_EQ(asset->color, Color::red);

    a->ClearPropertyBlock();
    // `read` still holds the earlier values here. It must come back empty, so reading replaces a
    // block's contents and does not merge into them.
    a->GetPropertyBlock(read);
    EXPECT_TRUE(read.isEmpty());
}

TEST(Meshes, BuiltinPrimitivesByNameHaveUnitBounds) {
    for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
        Mesh* m = Mesh::Builtin(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_GT(m->vertexCount(), 0) << name;
        // Triangles are stored as a flat list of vertex indices, three to each, so the length must
        // divide by 3 and every index must lie below the vertex count.
        EXPECT_EQ(m->triangles.size() % 3, 0u) << name;
        for (int index : m->triangles)
            EXPECT_LT(index, m->vertexCount()) << name;
    }
    // Sizes are full extents, not half ones. The capsule is twice as high as it is wide, and the
    // plane is 10 by 10 with no height. An unknown name answers null.
    EXPECT_EQ(Mesh::Builtin("Cube")->bounds().size(), Vector3(1, 1, 1));
    EXPECT_EQ(Mesh::Builtin("Capsule")->bounds().size(), Vector3(1, 2, 1));
    EXPECT_EQ(Mesh::Builtin("Plane")->bounds().size(), Vector3(10, 0, 10));
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
}

class RendererBounds : public EngineTest {};

TEST_F(RendererBounds, FollowTheTransformAndTheSpritePivot) {
    GameObject* box = GameObject::Create("box");
    // The mesh comes from the filter on the same object, and the renderer's bounds are worked out
    // from it and the transform.
    box->AddComponent<MeshFilter>()->SetMeshKey("Cube");
    MeshRenderer* r = box->AddComponent<MeshRenderer>();
    box->transform()->SetPosition(Vector3(2, 0, 0));
    box->transform()->SetLocalScale(Vector3(2, 1, 1));
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(r->bounds().center, Vector3(2, 0, 0));
    // Scaling makes the unit cube 2 long in x, and a quarter turn about y swaps x and z, so the
    // box around it measures 1, 1, 2. The centre stays at the position.
    EXPECT_EQ(r->bounds().size(), Vector3(1, 1, 2));

    Sprite sprite;
    sprite.rect = Rect(0, 0, 200, 100);
    sprite.pixelsPerUnit = 100;
    sprite.pivot = Vector2(0, 0);
    SpriteRenderer* s = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    s->SetSprite(&sprite);
    // 200 by 100 pixels at 100 pixels per unit are 2 by 1 units. The pivot in the corner sits on
    // the object's position, so the centre lies half a size away at (1, 0.5).
    EXPECT_EQ(s->bounds().center, Vector3(1, 0.5f, 0));
    // Flipping mirrors the sprite about its pivot and not about its own centre, so the centre
    // moves from x = 1 to x = -1.
    s->flipX = true;
    EXPECT_EQ(s->bounds().center, Vector3(-1, 0.5f, 0));
}

} // namespace

namespace {

class TrailTest : public EngineTest {};

TEST_F(TrailTest, PointsFollowTheMovementAndLiveTheirTime) {
    GameObject* go = GameObject::Create("bullet");
    TrailRenderer* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // Each frame moves 1 unit, well over the minimum distance, and so adds a point at 0.25, 0.5,
    // 0.75 and 1.0 s. A point is dropped once it is 0.5 s old, so at 1.0 s only the last two
    // remain.
    for (int i = 0; i < 4; ++i) {
        go->transform()->Translate(Vector3(0, 0, 1));
        Frame(0.25f);
    }
    EXPECT_EQ(trail->positionCount(), 2) << "points older than the trail's time are gone";
    Frame(0.25f); // standing still adds nothing
    EXPECT_EQ(trail->positionCount(), 1);

    // While not emitting, movement leaves no points, but the old ones go on ageing: the last one
    // is gone within these 0.75 s.
    trail->emitting = false;
    go->transform()->Translate(Vector3(0, 0, 1));
    Frames(3, 0.25f);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Frame(0.25f);
    // Clear() empties the trail at once, without waiting for a frame.
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

} // namespace

namespace {

// Editor fields as documents write them: a built-in mesh by name, module records of a particle system.
TEST(RenderDocuments, FieldsReadFromDocumentValues) {
    // The component is built on its own, without a game object, because reading its fields needs
    // nothing but Visit() with an archive.
    MeshFilter filter;
    const auto filterJson = nlohmann::ordered_json::parse(R"({"mesh": "Sphere"})");
    Archive reader = Archive::Reader(filterJson);
    filter.Visit(reader);
    // A failed read is reported by the archive and not by Visit(), so it is checked before the
    // fields are looked at.
    ASSERT_FALSE(reader.Failed()) << reader.Error();
    EXPECT_EQ(filter.sharedMesh(), Mesh::Builtin("Sphere"));

    ParticleSystem ps;
    // The lifetime is written as a record with a range here, while other tests assign a plain
    // number; Max() must then answer the upper constant, 3. The stop action is written as a
    // number, and 3 has to arrive as Callback.
    const auto psJson = nlohmann::ordered_json::parse(
        R"({"main": {"loop": false, "duration": 2, "startLifetime": {"mode": 3, "constantMin": 1, "constantMax": 3},
            "playOnAwake": false, "stopAction": 3}, "emission": {"bursts": [{"time": 0.5, "count": 12}]}})");
    Archive psReader = Archive::Reader(psJson);
    ps.Visit(psReader);
    ASSERT_FALSE(psReader.Failed()) << psReader.Error();
    EXPECT_FALSE(ps.main.loop);
    EXPECT_FLOAT_EQ(ps.main.duration, 2);
    EXPECT_FLOAT_EQ(ps.main.startLifetime.Max(), 3);
    EXPECT_FALSE(ps.main.playOnAwake);
    EXPECT_EQ(ps.main.stopAction, ParticleSystemStopAction::Callback);
    ASSERT_EQ(ps.emission.bursts.size(), 1u);
    EXPECT_EQ(ps.emission.bursts[0].count, 12);
}

} // namespace
