// Level props built in code over the shipped catalogue: the cart's waypoint loop, the barrel's one
// blast, footsteps, the level's floor texture, the jiggle chain, doves, decorative enemies and the hit
// effect that returns itself to the simple pool.
#include "EngineFixture.h"
#include "engine/audio/Audio.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"
#include "engine/pool/SimplePool.h"
#include "game/combat/AutoCartController.h"
#include "game/combat/AutoDisposeHitFx.h"
#include "game/combat/CommonGlass.h"
#include "game/combat/CommonProp.h"
#include "game/combat/DecorEnemy.h"
#include "game/combat/DoveController.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/FootstepGenerator.h"
#include "game/combat/GroundTextureController.h"
#include "game/combat/JiggleManager.h"
#include "game/combat/JiggleNode.h"
#include "game/combat/UnitController.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace combattest {
namespace {

using namespace engine;

// Each test gets the shipped catalogue and a world without gravity, so a body moves only by the
// velocity or push it is given. Checks that a velocity is exactly zero depend on this.
class Props : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        Physics::SetGravity(Vector3::zero);
    }
    void TearDown() override {
        // Gravity is set through a static call and would outlive the test, so the pull of 9.81 is
        // put back before the base fixture tears down.
        Physics::SetGravity(Vector3(0, -9.81f, 0));
        EngineTest::TearDown();
    }
    // A free body: a sphere of `radius` with gravity off, moving at `velocity`.
    static Rigidbody* Ball(const std::string& name, Vector3 at, Vector3 velocity = Vector3::zero,
                           float radius = 0.2f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* body = go->AddComponent<Rigidbody>();
        // Gravity is switched off on the body as well as in the world, so the ball keeps a
        // straight path at the velocity set next.
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return body;
    }
    // Turns seconds into frames of a sixtieth. The added half rounds to the nearest frame, so
    // Seconds(1.5f) runs 90 frames and a product landing just under a whole number does not lose
    // one.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

// ---- cart

struct CartCase {
    const char* name;
    std::vector<Vector3> waypoints;
    int laps; // times the first waypoint is to be passed
};

class CartLoop : public Props, public ::testing::WithParamInterface<CartCase> {};

TEST_P(CartLoop, DrivesThroughEveryWaypointInOrderAndWrapsToTheFirst) {
    const CartCase& c = GetParam();
    GameObject* go = GameObject::Create("Cart");
    auto* cart = go->AddComponent<AutoCartController>();
    cart->speed = 2;
    cart->rotationSpeed = 4;
    // The loop below reads this same field to decide whether a waypoint was passed.
    cart->stopDistance = 0.6f;
    for (std::size_t i = 0; i < c.waypoints.size(); ++i) {
        GameObject* w = GameObject::Create("Waypoint " + std::to_string(i));
        w->transform()->SetPosition(c.waypoints[i]);
        cart->waypoints.emplace_back(w->transform());
    }
    // The waypoint passed at each frame the cart comes within the stop distance of its goal.
    std::vector<int> reached;
    int inside = -1; // the waypoint the cart is within reach of
    // The run ends at the visit to waypoint 0 that completes the wanted count, or after 3600
    // frames. The cap is a minute, while two visits on the square take about 20 units at 2 a
    // second, so a cart stuck orbiting ends in a failed count and not in an endless loop.
    for (int f = 0; f < 60 * 60 && static_cast<int>(std::count(reached.begin(), reached.end(), 0)) < c.laps;
         ++f) {
        // The goal is read before the frame because the cart may move on to its next index during
        // it. The new position is then measured against the waypoint it was heading for, not the
        // one after.
        const int goal = cart->currentIndex;
        const Vector3 at = c.waypoints[static_cast<std::size_t>(goal)];
        Frame();
        const bool near = Vector3::Distance(go->transform()->position(), at) < cart->stopDistance;
        // A cart that stays within reach of the same goal for several frames counts as one visit.
        // Leaving the reach sets `inside` back to -1, so the same waypoint can count again on the
        // next lap.
        if (near && inside != goal) reached.push_back(goal);
        inside = near ? goal : -1;
    }
    ASSERT_EQ(std::count(reached.begin(), reached.end(), 0), c.laps) << "the cart orbits a waypoint";
    // The square with 2 laps ends at the second visit to 0, so the list should read 0, 1, 2, 3, 0,
    // where visit 4 gives 4 % 4 = 0. The square's last waypoint is also where the cart starts, but
    // it is not counted then because only the current goal is measured.
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_EQ(reached[i], static_cast<int>(i % c.waypoints.size())) << "visit " << i;
    EXPECT_NEAR(go->transform()->position().y, 0, 1e-4) << "it drives in the ground plane";
}

INSTANTIATE_TEST_SUITE_P(
    Props, CartLoop,
    ::testing::Values(
        CartCase{"Square", {Vector3(0, 0, 4), Vector3(4, 0, 4), Vector3(4, 0, 0), Vector3(0, 0, 0)}, 2},
        CartCase{"Triangle", {Vector3(0, 0, 6), Vector3(5, 0, 0), Vector3(-5, 0, 0)}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With one waypoint the index wraps to the same one: the cart drives through it and then keeps
// circling round it, never driving off.
TEST_F(Props, ACartWithOneWaypointKeepsCirclingBackToIt) {
    GameObject* go = GameObject::Create("Cart");
    auto* cart = go->AddComponent<AutoCartController>();
    GameObject* w = GameObject::Create("Waypoint");
    w->transform()->SetPosition(Vector3(0, 0, 4));
    cart->waypoints.emplace_back(w->transform());
    float nearest = 100;
    // Five seconds are given to cover the 4 units to the waypoint. This approach is kept apart
    // from the next loop, whose largest distance would otherwise include the starting 4 units and
    // break the limit of 2.
    for (int f = 0; f < 5 * 60; ++f) {
        Frame();
        nearest =
            std::min(nearest, Vector3::Distance(go->transform()->position(), w->transform()->position()));
    }
    EXPECT_LT(nearest, 1.0f) << "drove up to it";
    float farthest = 0;
    Vector3 last = go->transform()->position();
    float travelled = 0;
    for (int f = 0; f < 30 * 60; ++f) {
        Frame();
        farthest =
            std::max(farthest, Vector3::Distance(go->transform()->position(), w->transform()->position()));
        // Adding up the movement of single frames tells circling from standing still: a cart
        // parked beside the waypoint would pass the distance check but add nothing here.
        travelled += Vector3::Distance(go->transform()->position(), last);
        last = go->transform()->position();
        // With one waypoint the next index is (0 + 1) % 1 = 0, so it must never leave 0, even
        // while the cart keeps passing its goal.
        EXPECT_EQ(cart->currentIndex, 0);
    }
    EXPECT_LT(farthest, 2.0f) << "stays round it";
    EXPECT_NEAR(travelled, 30 * cart->speed, 1.0f) << "and keeps driving";
}

TEST_F(Props, ACartWithoutWaypointsStaysPut) {
    GameObject* go = GameObject::Create("Cart");
    go->AddComponent<AutoCartController>();
    Frames(30);
    EXPECT_EQ(go->transform()->position(), Vector3::zero);
}

// ---- barrel

struct BarrelScene {
    // The scene only points at objects the engine owns, so a pointer is good no longer than its
    // object lives.
    ExplosiveBarrel* barrel = nullptr;
    Rigidbody* crate = nullptr;     // pushed
    Rigidbody* player = nullptr;    // tagged "Player": not pushed
    GameObject* bodiless = nullptr; // a collider without a body
};

// Puts the barrel at the origin and three others 2 units from it, on different sides: a plain
// body, a body tagged as the player's and a collider with no body. The blast meets the three kinds
// at the same distance, so a difference in push comes from what they are.
BarrelScene MakeBarrel() {
    BarrelScene s;
    GameObject* go = GameObject::Create("Barrel");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vector3(0.6f, 0.9f, 0.6f));
    GameObject* visual = GameObject::Create("Visual");
    visual->transform()->SetParent(go->transform(), false);
    s.barrel = go->AddComponent<ExplosiveBarrel>();
    s.barrel->fxPrefab.SetKey("Blast Fx");
    s.barrel->barrelVisual = visual;
    s.barrel->collider = box;
    auto ball = [](const std::string& name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        return body;
    };
    s.crate = ball("Crate", Vector3(2, 0, 0));
    s.player = ball("Player", Vector3(-2, 0, 0));
    // The tag is what sets this body apart, since the crate is built by the same helper with the
    // same radius and lies equally far away.
    s.player->gameObject()->SetTag("Player");
    s.bodiless = GameObject::Create("Post");
    s.bodiless->transform()->SetPosition(Vector3(0, 0, 2));
    s.bodiless->AddComponent<BoxCollider>();
    return s;
}

TEST_F(Props, ABarrelHitTwiceExplodesOncePushingOnlyBodiesThatAreNotThePlayers) {
    BarrelScene s = MakeBarrel();
    Frame();
    // Hit by a body flying into it, then hit again.
    Ball("Stone", Vector3(0, 0, -1.5f), Vector3(0, 0, 8));
    // The stone has 1.5 - 0.3 - 0.2 = 1 unit to cover between its surface and the box. At 8 units
    // a second that takes about 8 frames, so 20 leave room for the hit and the blast.
    Frames(20);
    ASSERT_TRUE(s.barrel->_isExploded) << "the stone never reached the barrel";
    GameObject* fx = AssetRef<GameObject>("Blast Fx").get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(SimplePool::CopyCount(fx), 1);
    // Kept so that the second explosion can be checked against it: another push would change the
    // crate's speed, which nothing else in this scene should do.
    const Vector3 pushed = s.crate->velocity();
    EXPECT_GT(pushed.x, 0.1f) << "away from the barrel";
    EXPECT_EQ(s.player->velocity(), Vector3::zero);
    EXPECT_FALSE(s.barrel->barrelVisual->activeSelf());
    EXPECT_FALSE(s.barrel->collider->enabled());
    // The second hit is a direct call, because the collider is off by now and a second stone would
    // find nothing to strike.
    s.barrel->Explode();
    Frame();
    EXPECT_EQ(SimplePool::CopyCount(fx), 1) << "one effect";
    EXPECT_NEAR(s.crate->velocity().x, pushed.x, 1e-3f) << "one push";
}

TEST_F(Props, ABarrelSkipsABodyDestroyedWhileItBlows) {
    BarrelScene s = MakeBarrel();
    Rigidbody* doomed = Ball("Doomed", Vector3(0, 0, -2));
    Frame();
    Destroy(doomed->gameObject()); // alive to the end of the frame, so the blast's query still finds it
    s.barrel->Explode();
    // Only physics is stepped here. A full frame would finish the destruction and leave `doomed`
    // dangling before its velocity is read on the next line.
    Physics::Simulate(0.02f);
    EXPECT_EQ(doomed->velocity(), Vector3::zero);
    EXPECT_GT(s.crate->velocity().x, 0.1f) << "the living are pushed";
    Frame();
    EXPECT_TRUE(s.barrel->_isExploded);
}

TEST_F(Props, RestingPropsSleepUntilTouched) {
    GameObject* go = GameObject::Create("Stack");
    Rigidbody* a = Ball("A", Vector3(0, 0, 0));
    Rigidbody* b = Ball("B", Vector3(5, 0, 0));
    // The object is inactive while the prop is added, so its list is filled before activation
    // starts it.
    go->SetActive(false);
    auto* prop = go->AddComponent<CommonProp>();
    prop->rigidbodies = {Ref<Rigidbody>(a), Ref<Rigidbody>(),
                         Ref<Rigidbody>(b)}; // a missing entry is skipped
    go->SetActive(true);
    Frame();
    EXPECT_TRUE(a->IsSleeping());
    EXPECT_TRUE(b->IsSleeping());
}

// ---- footsteps

class Footsteps : public Props {
protected:
    void SetUp() override {
        Props::SetUp();
        GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
        GameObject* host = GameObject::Create("Sound");
        auto* music = host->AddComponent<AudioSource>();
        // Keeps the music source from playing by itself, as the tests count what the audio device
        // played.
        music->playOnAwake = false;
        sound = host->AddComponent<Manager::SoundManager>();
        sound->audioSource1 = music;
        sound->objectSound.SetKey("SoundObject");
        // The hook is a global function that captures this fixture, so it must be cleared again
        // before the fixture goes away.
        FlowEvents::soundManagerHook = [this] { return sound; };
        walker = GameObject::Create("Walker");
        steps = walker->AddComponent<FootstepGenerator>();
        steps->footstepSounds = {AssetRef<AudioClip>("Prop Step 1")};
        Frame();
        // The frame before lets the new components start, and the clear then drops whatever they
        // played, so the tests begin with an empty record.
        AudioDevice::Clear();
    }
    void TearDown() override {
        FlowEvents::soundManagerHook = nullptr;
        Props::TearDown();
    }
    // Times of the steps heard while the walker moves at `speed` along x for `seconds`.
    std::vector<double> Walk(float speed, float seconds) {
        std::vector<double> heard;
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) {
            Transform* t = walker->transform();
            // Moves the walker by one frame's share of its speed before the frame runs: at 2 units
            // a second that is 1/30 of a unit. The generator gets no speed from the test, only
            // this change of position.
            t->SetPosition(t->position() + Vector3(speed / 60.0f, 0, 0));
            // The size before the frame marks where its new sounds begin, so older entries are not
            // counted twice. The time is read after the frame, which is why a step in the very
            // first frame is stamped 1/60 s after the start.
            const std::size_t before = AudioDevice::Played().size();
            Frame();
            for (std::size_t i = before; i < AudioDevice::Played().size(); ++i)
                if (AudioDevice::Played()[i].clip == "Prop Step 1") heard.push_back(Time::timeAsDouble);
        }
        return heard;
    }
    Manager::SoundManager* sound = nullptr;
    GameObject* walker = nullptr;
    FootstepGenerator* steps = nullptr;
};

TEST_F(Footsteps, StandingOrCreepingIsSilentWalkingStepsAtOnceThenEveryHalfSecond) {
    EXPECT_TRUE(Walk(0, 1).empty()) << "standing";
    EXPECT_TRUE(Walk(0.04f, 1).empty()) << "below 0.05 units a second";
    const double start = Time::timeAsDouble;
    // Steps are due at about 0, 0.5, 1 and 1.5 seconds, so 1.6 seconds of walking must give
    // exactly four. The tolerance on the gaps is a frame and a half, as a step can only fall on a
    // frame.
    const std::vector<double> heard = Walk(2, 1.6f);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_NEAR(heard[0] - start, 1.0 / 60, 1e-3) << "the first step of a walk sounds at once";
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_NEAR(heard[i] - heard[i - 1], 0.5, 1.5 / 60);
    EXPECT_TRUE(Walk(0, 0.3f).empty());
    const double again = Time::timeAsDouble;
    // The last step came about 1.5 seconds into the walk and only 0.4 seconds have gone by since,
    // so a timer still running would hold the next step back. A step in the first frame shows that
    // the 0.3 second stop reset it.
    const std::vector<double> resumed = Walk(2, 0.1f);
    ASSERT_EQ(resumed.size(), 1u) << "stopping resets the step timer";
    EXPECT_NEAR(resumed[0] - again, 1.0 / 60, 1e-3);
}

// ---- ground texture

TEST_F(Props, GroundPiecesOfALevelShareOneTextureAndTheNextLevelPicksAgain) {
    // Builds a piece while it is inactive and switches it on last, so the texture list and the
    // tiling are in place before the controller starts. It starts from the material `Prop Ground`,
    // and the checks read the renderer's own material, not the shared one.
    auto piece = [](const std::string& name, std::vector<std::string> keys, Vector3 scale) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetLocalScale(scale);
        go->SetActive(false);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(AssetRef<Material>("Prop Ground").get());
        auto* ground = go->AddComponent<GroundTextureController>();
        for (const auto& k : keys)
            ground->textureList.emplace_back(k);
        // The tiling comes out as the piece's x and z scale times this pair. Piece A at 12 by 20
        // gives 12 * 0.5 = 6 and 20 * 0.25 = 5; its height plays no part.
        ground->tilingMultiplier = Vector2(0.5f, 0.25f);
        go->SetActive(true);
        return renderer;
    };
    const std::vector<std::string> all = {"Prop Ground Stone", "Prop Ground Wood", "Prop Ground Grass"};
    std::vector<int> picks;
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        MeshRenderer* a = piece("A", all, Vector3(12, 1, 20));
        MeshRenderer* b = piece("B", all, Vector3(4, 1, 4));
        MeshRenderer* shortList = piece("Short", {"Prop Ground Stone"}, Vector3(2, 1, 2));
        Frame();
        // The choice is static, one for the whole level. That is how pieces that know nothing of
        // each other end up with the same texture.
        const int index = GroundTextureController::index;
        ASSERT_GE(index, 0);
        picks.push_back(index);
        EXPECT_EQ(a->material()->mainTexture.key(), all[static_cast<std::size_t>(index)]);
        EXPECT_EQ(b->material()->mainTexture.key(), all[static_cast<std::size_t>(index)]);
        EXPECT_EQ(a->material()->mainTextureScale, Vector2(6, 5));
        EXPECT_EQ(b->material()->mainTextureScale, Vector2(2, 1));
        EXPECT_EQ(shortList->material()->mainTextureScale, Vector2(1, 0.5f)) << "tiled whatever its list";
        // At index 0 the short list has an entry too, the same stone as the full list, so its
        // texture would rightly equal A's and there is nothing to tell apart.
        if (index > 0) { // too short for the level's choice: keeps the texture its material had
            EXPECT_EQ(shortList->material()->mainTexture.key(), a->material()->mainTexture.key());
        }
        // Destroying the three pieces stands for unloading the level. The index is checked only
        // after the next frame, when the destruction has gone through.
        for (MeshRenderer* r : {a, b, shortList})
            Destroy(r->gameObject());
        Frame();
        EXPECT_EQ(GroundTextureController::index, -1) << "the unloaded level's choice is forgotten";
    }
    // A single repeat is no failure, as two levels may pick the same texture by chance. Only eight
    // equal picks in a row fail, which an even choice among three would give about once in 2187
    // runs.
    EXPECT_GT(std::set<int>(picks.begin(), picks.end()).size(), 1u) << "later levels pick anew";
}

// ---- jiggle chain

struct JiggleCase {
    const char* name;
    // The first bone is the root and gets no node, so four bones give three nodes. One bone gives
    // none and a warning instead.
    int bones;
    int nodes;
    bool warned;
};

class JiggleSetup : public Props, public ::testing::WithParamInterface<JiggleCase> {};

TEST_P(JiggleSetup, SetsUpANodeForEveryBoneAfterTheRoot) {
    const JiggleCase& c = GetParam();
    // Capturing starts before the setup runs, or its warning would be missed.
    LogCapture log;
    auto* manager = GameObject::Create("Chain")->AddComponent<JiggleManager>();
    manager->stiffness = 120;
    manager->damping = 12;
    std::vector<Transform*> bones;
    for (int i = 0; i < c.bones; ++i) {
        GameObject* bone = GameObject::Create("Bone " + std::to_string(i));
        bone->transform()->SetPosition(Vector3(0, -0.3f * static_cast<float>(i), 0));
        // Each bone is turned 30 degrees further than the one before. With equal rotations the
        // rotation offset would be the identity, and a setup that never computed it would still
        // pass.
        bone->transform()->SetRotation(Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0));
        bones.push_back(bone->transform());
        manager->boneChain.emplace_back(bone->transform());
    }
    manager->AutoSetup();
    std::vector<std::string> warnings;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    int nodes = 0;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        JiggleNode* node = bones[i]->gameObject()->GetComponent<JiggleNode>();
        if (!node) continue;
        ++nodes;
        ASSERT_GT(i, 0u) << "the root has no node";
        EXPECT_EQ(node->target.get(), bones[i - 1]);
        EXPECT_EQ(node->stiffness, 120);
        EXPECT_EQ(node->damping, 12);
        // The offset is held in the space of the bone before, so taking it through that bone's
        // transform must give back this bone's place. The rotation check below does the same with
        // the two rotations.
        EXPECT_TRUE(Vector3::Distance(bones[i - 1]->TransformPoint(node->localOffset), bones[i]->position()) <
                    1e-4f);
        EXPECT_LT(
            Quaternion::Angle(bones[i - 1]->rotation() * node->localRotationOffset, bones[i]->rotation()),
            0.01f);
    }
    EXPECT_EQ(nodes, c.nodes);
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_EQ(warnings[0], "Hãy kéo các đốt xương vào danh sách boneChain (từ gốc đến ngọn)!");
    }
}

INSTANTIATE_TEST_SUITE_P(Props, JiggleSetup,
                         ::testing::Values(JiggleCase{"OneBone", 1, 0, true},
                                           JiggleCase{"FourBones", 4, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link pulled 1 unit off its place settles back; a frame of a whole second (a hitch) is taken as a
// short step, where the plain spring would throw the link hundreds of units away.
TEST_F(Props, AJiggleLinkSettlesAndALongFrameNeverThrowsItAway) {
    GameObject* anchor = GameObject::Create("Anchor");
    GameObject* link = GameObject::Create("Link");
    link->transform()->SetPosition(Vector3(0, -0.3f, 0));
    auto* node = link->AddComponent<JiggleNode>();
    // Setup records the link's place relative to the anchor as its rest pose, so it has to run
    // before the link is pulled aside.
    node->Setup(anchor->transform());
    auto offBy = [&] { return Vector3::Distance(link->transform()->position(), Vector3(0, -0.3f, 0)); };
    link->transform()->SetPosition(Vector3(1, -0.3f, 0));
    // The step is called directly with a whole second as its length, which makes the hitch without
    // changing the frame time of the rest of the test.
    node->Step(1.0f);
    EXPECT_LT(offBy(), 1.0f);
    EXPECT_LT(node->velocity.magnitude(), 10.0f);
    // Several long steps in a row show that the link stays bounded when hitches follow each other,
    // even with the speed left over from the step before.
    for (int i = 0; i < 5; ++i)
        node->Step(0.5f);
    EXPECT_LT(offBy(), 1.0f);
    Seconds(3);
    EXPECT_LT(offBy(), 0.01f) << "settled";
    anchor->transform()->SetPosition(Vector3(0, 0, 2));
    anchor->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Seconds(3);
    // The rest offset points straight down along the axis the anchor turns about, so a turn of 90
    // degrees leaves it as it is, and only the move of 2 along z shows in the expected place.
    EXPECT_LT(Vector3::Distance(link->transform()->position(), Vector3(0, -0.3f, 2)), 0.01f)
        << "follows its bone";
    EXPECT_LT(Quaternion::Angle(link->transform()->rotation(), anchor->transform()->rotation()), 0.01f);
}

// ---- doves

struct DoveCase {
    const char* name;
    float speed; // of the body that comes into the trigger
    bool flies;
};

class Doves : public Props, public ::testing::WithParamInterface<DoveCase> {};

TEST_P(Doves, FlyOffFromABodyAtATenthOfAUnitASecondOrFaster) {
    const DoveCase& c = GetParam();
    GameObject* go = GameObject::Create("Dove");
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    go->AddComponent<Animator>()->controller.SetKey("Prop Dove Animator");
    auto* dove = go->AddComponent<DoveController>();
    dove->anim = go->GetComponent<Animator>();
    dove->col = trigger;
    dove->rb = body;
    dove->speed = 10;
    Frame();
    // The player's unit (no body) walks through it first.
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition(Vector3(-1, 0, 0));
    walker->AddComponent<BoxCollider>();
    // Twenty steps of 0.1 take the walker from x = -1 to x = 1, right through the trigger of
    // radius 0.5, so the dove has had its chance to react.
    for (int i = 0; i < 20; ++i) {
        walker->transform()->SetPosition(walker->transform()->position() + Vector3(0.1f, 0, 0));
        Frame();
    }
    ASSERT_FALSE(dove->isFlying) << "a collider without a body";
    // The stone's surface starts 0.65 - 0.5 - 0.1 = 0.05 units outside the trigger. The fast one,
    // at 0.2 units a second, covers that in a quarter of a second, leaving the rest of the second
    // for the dove to take off.
    Ball("Stone", Vector3(0, 0, -0.65f), Vector3(0, 0, c.speed), 0.1f);
    Seconds(1);
    EXPECT_EQ(dove->isFlying, c.flies);
    // A dove that stayed must be unchanged, and the flight checks after this branch do not apply
    // to it.
    if (!c.flies) {
        EXPECT_TRUE(go->activeSelf());
        EXPECT_TRUE(trigger->enabled());
        return;
    }
    EXPECT_FALSE(trigger->enabled());
    EXPECT_EQ(go->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Fly"), true);
    EXPECT_GT(go->transform()->position().y, 0) << "up and away";
    // The 20 units need 2 seconds. About three quarters of a second was already flown in the wait
    // above, so this wait takes the dove past its arrival.
    Seconds(1.5f); // 20 units at 10 a second
    EXPECT_FALSE(go->activeSelf()) << "switched off at its goal";
    // The distance is measured from the start at the origin. The narrow tolerance also rules out a
    // dove that overshoots its goal before it is switched off.
    EXPECT_NEAR(Vector3::Distance(go->transform()->position(), Vector3::zero), 20, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Props, Doves,
                         ::testing::Values(DoveCase{"Slow", 0.05f, false}, DoveCase{"Fast", 0.2f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- decorative enemy

struct DecorCase {
    const char* name;
    Vector3 velocity;
    bool dies;
};

class DecorEnemies : public Props, public ::testing::WithParamInterface<DecorCase> {};

TEST_P(DecorEnemies, DieWhenAMovingBodyRunsIntoThemAndOnlyThen) {
    const DecorCase& c = GetParam();
    GameObject* go = GameObject::Create("Decor");
    go->SetActive(false);
    auto* unit = go->AddComponent<UnitController>(); // no stats: 0 hit points, a hit kills it
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* decor = go->AddComponent<DecorEnemy>();
    decor->owner = unit;
    decor->rb = body;
    decor->col = trigger;
    go->SetActive(true);
    Frame();
    // The crate already overlaps the trigger when it appears: the radii add up to 0.7 and the
    // centres are 0.6 apart. Both cases therefore touch the enemy, and only the speed decides
    // whether it dies.
    Ball("Crate", Vector3(0, 0, -0.6f), c.velocity, 0.2f);
    Frames(30);
    EXPECT_EQ(unit->IsDead(), c.dies);
    // The trigger goes off together with the unit's death, so a dead enemy no longer reacts to
    // bodies.
    EXPECT_EQ(trigger->enabled(), !c.dies);
}

INSTANTIATE_TEST_SUITE_P(Props, DecorEnemies,
                         ::testing::Values(DecorCase{"RestingBody", Vector3::zero, false},
                                           DecorCase{"MovingBody", Vector3(0, 0, 2), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- glass

struct GlassCase {
    const char* name;
    const char* tag; // of the body thrown at the pane
    bool breaks;
};

class GlassPane : public Props, public ::testing::WithParamInterface<GlassCase> {};

TEST_P(GlassPane, ShattersAtAnyTouchButGlass) {
    const GlassCase& c = GetParam();
    GameObject* go = GameObject::Create("Pane");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(Vector3(1.2f, 1.6f, 0.06f));
    auto* renderer = go->AddComponent<MeshRenderer>();
    GameObject* broken = GameObject::Create("Broken");
    broken->SetActive(false);
    GameObject* frame = GameObject::Create("Frame");
    auto* glass = go->AddComponent<CommonGlass>();
    glass->brokenGlass = broken;
    glass->upperFrame = frame;
    glass->glassCol = box;
    glass->glass = renderer;
    Frame();
    // The ball has 1 - 0.2 - 0.03 = 0.77 units to go. At 6 units a second it meets the pane after
    // about 8 frames, well within the 30 that follow.
    Rigidbody* thrown = Ball("Thrown", Vector3(0, 0, -1), Vector3(0, 0, 6));
    // The tag is set before any frame runs, so it is in place when the first contact is reported.
    thrown->gameObject()->SetTag(c.tag);
    Frames(30);
    // The four checks are one switch: an unbroken pane shows its renderer, collider and upper
    // frame and hides the broken pieces, and a shattered one has it the other way round.
    EXPECT_EQ(renderer->enabled(), !c.breaks);
    EXPECT_EQ(box->enabled(), !c.breaks);
    EXPECT_EQ(broken->activeSelf(), c.breaks);
    EXPECT_EQ(frame->activeSelf(), !c.breaks);
}

INSTANTIATE_TEST_SUITE_P(Props, GlassPane,
                         ::testing::Values(GlassCase{"Stone", "Untagged", true},
                                           GlassCase{"Shard", "Glass", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- hit effect

TEST_F(Props, TheHitEffectGoesBackToTheSimplePoolWhenItsParticlesStop) {
    GameObject* prefab = AssetRef<GameObject>("Hit Fx").get();
    ASSERT_NE(prefab, nullptr);
    GameObject* fx = SimplePool::Spawn(prefab, Vector3(1, 2, 3), Quaternion::identity);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetComponent<AutoDisposeHitFx>(), nullptr);
    Frames(3);
    EXPECT_TRUE(fx->activeSelf()) << "still playing";
    Seconds(1);
    EXPECT_FALSE(fx->activeSelf()) << "returned when its particles stopped";
    // This spawn is more than a check: it takes the effect out of the pool again, and the lines
    // below wait for that second run to end.
    EXPECT_EQ(SimplePool::Spawn(prefab, Vector3::zero, Quaternion::identity), fx) << "reused";
    Seconds(1);
    EXPECT_FALSE(fx->activeSelf()) << "and returned again";
    // Two spawns have left a single copy, so the second was served by the returned effect and not
    // by a new one.
    EXPECT_EQ(SimplePool::CopyCount(prefab), 1);
}

// ---- the shipped levels

class LevelProps : public EngineTest {
protected:
    // This fixture stands directly on the engine's and not on `Props`, so the level runs without
    // the zero gravity the other tests set.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
    // Collects the components of one type from the objects the engine holds now. The result is a
    // snapshot of pointers the engine owns, so it must not be used after its objects are
    // destroyed.
    template <class T> static std::vector<T*> All() {
        std::vector<T*> out;
        for (const auto& go : Engine::Get().Objects())
            for (T* c : go->template GetComponents<T>())
                out.push_back(c);
        return out;
    }
};

// Level 1 shows every prop; in a minute the cart laps its loop, the chain hangs on behind the cart's
// mast, the doves idle and both floors wear the level's one texture.
TEST_F(LevelProps, LevelOneRunsItsCartChainDovesBarrelsAndGlass) {
    // The load is asynchronous, so two frames run before the level is searched for its props.
    SceneManager::LoadSceneAsync("Level_1", LoadSceneMode::Single);
    Frame();
    Frame();
    const auto carts = All<AutoCartController>();
    ASSERT_EQ(carts.size(), 1u);
    EXPECT_FALSE(All<ExplosiveBarrel>().empty());
    EXPECT_FALSE(All<CommonGlass>().empty());
    EXPECT_FALSE(All<CommonProp>().empty());
    EXPECT_FALSE(All<FootstepGenerator>().empty());
    const auto doves = All<DoveController>();
    EXPECT_GE(doves.size(), 3u);
    const auto links = All<JiggleNode>();
    ASSERT_EQ(links.size(), 3u);
    const auto grounds = All<GroundTextureController>();
    ASSERT_EQ(grounds.size(), 2u);
    const std::string texture = grounds[0]->_renderer->material()->mainTexture.key();
    // Without this check, floors that had no texture at all would agree with each other and pass.
    EXPECT_FALSE(texture.empty());
    for (GroundTextureController* g : grounds)
        EXPECT_EQ(g->_renderer->material()->mainTexture.key(), texture);

    AutoCartController* cart = carts[0];
    std::set<int> driven;
    float longest = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        Frame();
        // The set keeps each index once, however long the cart heads for it. Its size equals the
        // number of waypoints only if each one was the goal at some time in the minute.
        driven.insert(cart->currentIndex);
        // The chain is measured from the bone that the first link found hangs on. The largest
        // distance over the whole minute is kept, so a link that strays for a single frame and
        // comes back is still caught.
        Transform* anchor = links[0]->target.get();
        ASSERT_NE(anchor, nullptr);
        for (JiggleNode* link : links)
            longest = std::max(longest, Vector3::Distance(link->transform()->position(), anchor->position()));
    }
    EXPECT_EQ(driven.size(), cart->waypoints.size()) << "the cart goes round its whole loop";
    EXPECT_LT(longest, 1.5f) << "the chain stays on the cart";
    for (DoveController* dove : doves)
        EXPECT_FALSE(dove->isFlying);
    for (ExplosiveBarrel* barrel : All<ExplosiveBarrel>())
        EXPECT_FALSE(barrel->_isExploded) << "nothing hit it";
}

} // namespace
} // namespace combattest
