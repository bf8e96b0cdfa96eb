/*
 * Writes a small catalogue of JSON assets to a scratch folder, loads it, and builds combat units
 * in code on top of it. SetUp has to finish first, because MakeUnit refers to its stats,
 * controller and clips by catalogue key. The object names in MakeUnit and the curve path in the
 * swing clip must agree, or the hitbox would not follow the animation. Tests then advance the game
 * with Frame or Seconds, which rounds to whole frames at 60 per second, and use SwingListener to
 * see when the clip's event arrives.
 */
#pragma once
// A unit built in code over a scratch catalogue: stats, six-state animator controller, clips (the
// swing moves Weapon/Hitbox in x from 0 to 2 over 1 s and calls OnSwingHit at 0.5 s) and face textures.
#include "EngineFixture.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "game/combat/UnitAnimation.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitFaceController.h"
#include "game/combat/UnitMovement.h"
#include "game/combat/UnitRagdoll.h"
#include "game/combat/UnitStatsSO.h"
#include "game/combat/WeaponCollision.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace combattest {

using namespace engine;

// Counts OnSwingHit calls from the swing clip's event.
struct SwingListener : Behaviour {
    COMPONENT_TYPE(SwingListener)
    int hits = 0;
    // Game time of the latest call; -1 until the first one, which no real time can equal.
    float at = -1;
    void OnSwingHit() {
        ++hits;
        at = Time::time();
    }
    void Visit(Archive&) override {}
};

class UnitTest : public contenttest::ScratchContentTest {
protected:
    void SetUp() override {
        // The base class comes first, since Write and content.Path() rely on the scratch folder.
        ScratchContentTest::SetUp();
        // Assets refer to each other by the key on the left, such as "Dummy Idle", not by file
        // name. A new asset needs both an entry here and a file written below.
        Write("catalog.json", R"({
  "Stats": {"kind": "asset", "path": "Stats.json"},
  "Unit Controller": {"kind": "asset", "path": "Controller.json"},
  "Dummy Idle": {"kind": "asset", "path": "DummyIdle.json"},
  "Dummy Attack": {"kind": "asset", "path": "DummyAttack.json"},
  "Idle A": {"kind": "asset", "path": "IdleA.json"},
  "Idle B": {"kind": "asset", "path": "IdleB.json"},
  "Swing": {"kind": "asset", "path": "Swing.json"},
  "Hurt": {"kind": "asset", "path": "Hurt.json"},
  "Face A": {"kind": "asset", "path": "FaceA.json"},
  "Face B": {"kind": "asset", "path": "FaceB.json"},
  "After A": {"kind": "asset", "path": "AfterA.json"}
})");
        // No fields are given, so the stats keep their defaults. The movement tests count on the
        // resulting speed of 5.
        Write("Stats.json", R"({"type": "UnitStatsSO", "fields": {}})");
        Write("DummyIdle.json", R"({"type": "AnimationClip", "fields": {"length": 1, "loop": true}})");
        Write("DummyAttack.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
        // The idle clips share a type with the dummy but have their own keys, so a test can tell
        // by pointer which one has replaced "Dummy Idle".
        Write("IdleA.json", R"({"type": "AnimationClip", "fields": {"length": 2, "loop": true}})");
        Write("IdleB.json", R"({"type": "AnimationClip", "fields": {"length": 3, "loop": true}})");
        Write("Hurt.json", R"({"type": "AnimationClip", "fields": {"length": 0.5}})");
        // No length is given; it follows from the last key at 1 second, which is what PlayAction
        // returns for this clip. Between the two keys x is twice the time, for example 1.5 at 0.75
        // seconds.
        Write("Swing.json", R"({"type": "AnimationClip", "fields": {
  "curves": [{"path": "Weapon/Hitbox",
              "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [2, 1, 0]}]}],
  "events": [{"time": 0.5, "functionName": "OnSwingHit"}]}})");
        // Idle and Attack hold only dummy clips. UnitAnimation swaps in the real ones through its
        // override controller, so the states themselves do not change.
        Write("Controller.json", R"({"type": "AnimatorController", "fields": {"layers": [{
  "name": "Base Layer", "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Dummy Idle"}, {"name": "Moving", "loop": "Loop"},
             {"name": "Attack", "clip": "Dummy Attack"}, {"name": "Hurt", "clip": "Hurt"},
             {"name": "PreHit", "loop": "Loop"}, {"name": "Chase", "loop": "Loop"}]}]}})");
        for (const char* face : {"FaceA", "FaceB", "AfterA"})
            Write(std::string(face) + ".json", R"({"type": "Texture", "fields": {"width": 4, "height": 4}})");
        // Loading comes after the last Write, so the files the catalogue names are already there.
        // A failure here is fatal, and the test body is then not run.
        std::string error;
        ASSERT_TRUE(Catalog::Load(content.Path(), &error)) << error;
    }

    // A unit at `position`: Visual, HurtBox (box collider, tag "HurtBox") and Weapon/Hitbox children;
    // an animator and UnitAnimation when `animated`, an agent when `withAgent`. Started by one frame.
    UnitController* MakeUnit(const std::string& name = "Unit", Vector3 position = Vector3::zero,
                             bool animated = true, bool withAgent = false) {
        GameObject* root = GameObject::Create(name);
        root->SetTag("Enemy");
        // Stays inactive until the references are set, so that the components do not start half
        // wired.
        root->SetActive(false);
        root->transform()->SetPosition(position);
        GameObject* visual = Child(root, "Visual", Vector3::zero);
        GameObject* hurt = Child(root, "HurtBox", Vector3(0, 1, 0));
        hurt->SetTag("HurtBox");
        hurt->AddComponent<BoxCollider>()->SetSize(Vector3(1, 2, 1));
        // Weapon and Hitbox must keep these names and this nesting: the swing curve finds its
        // target by the path "Weapon/Hitbox" below the animator's object.
        GameObject* weapon = Child(root, "Weapon", Vector3::zero);
        // The local position equals the curve's first key, so the hitbox does not jump when a
        // swing starts.
        GameObject* hitbox = Child(weapon, "Hitbox", Vector3(0, 1, 0));

        auto* unit = root->AddComponent<UnitController>();
        unit->statsProfile = AssetRef<UnitStatsSO>("Stats");
        unit->visualTrs = visual->transform();
        unit->hurtBox = hurt->transform();
        unit->AddHitBox(hitbox->AddComponent<WeaponCollision>());
        auto* movement = root->AddComponent<UnitMovement>();
        // Controller and movement hold separate references to the same visual, so a test can clear
        // one and leave the other.
        movement->visualTrs = visual->transform();
        // Without an agent the field stays empty, which is how the tests get a unit that walks
        // straight.
        if (withAgent) movement->agent = root->AddComponent<NavMeshAgent>();
        unit->unitMovement = movement;
        if (animated) {
            auto* animator = root->AddComponent<Animator>();
            animator->controller = AssetRef<RuntimeAnimatorController>("Unit Controller");
            auto* anim = root->AddComponent<UnitAnimation>();
            anim->owner = unit;
            anim->animator = animator;
            anim->dummyIdleClip = AssetRef<AnimationClip>("Dummy Idle");
            anim->dummyAttackClip = AssetRef<AnimationClip>("Dummy Attack");
            anim->hurtClip = AssetRef<AnimationClip>("Hurt");
            anim->idleClips = {AssetRef<AnimationClip>("Idle A"), AssetRef<AnimationClip>("Idle B")};
            anim->attackClips = {AssetRef<AnimationClip>("Swing")};
            unit->unitAnim = anim;
        }
        // Activation and one frame let the start steps run, so the returned unit is ready for
        // orders and the frame time is already set.
        root->SetActive(true);
        Frame();
        return unit;
    }

    // Parents without keeping the world position, then sets the local one, so `local` is relative
    // to the parent wherever the unit stands.
    static GameObject* Child(GameObject* parent, const std::string& name, Vector3 local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(local);
        return go;
    }

    static AnimationClip* Clip(const std::string& key) { return Assets::Load<AnimationClip>(key); }
    // Reads the object's own switch, not whether its parents are active.
    static bool HurtBoxOn(UnitController* u) { return u->HurtBox()->gameObject()->activeSelf(); }
    // Runs frames until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

};

} // namespace combattest
