#pragma once
// A small rig for animation tests: a root "Unit" with a child "Arm" holding "Hitbox", an animator on
// the root, and clips and controllers the test builds in code.
#include "EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace animtest {

using namespace engine;

class AnimTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Unit");
        GameObject* arm = GameObject::Create("Arm");
        arm->transform()->SetParent(root->transform(), false);
        GameObject* box = GameObject::Create("Hitbox");
        box->transform()->SetParent(arm->transform(), false);
        hitbox = box->transform();
        animator = root->AddComponent<Animator>();
    }

    // A clip moving Arm/Hitbox in x from `from` to `to` over `length` seconds.
    AnimationClip* Slide(const std::string& name, float from, float to, float length = 1, bool loop = false) {
        AnimationClip* c = Clip(name, loop);
        c->AddPositionKey("Arm/Hitbox", 0, Vector3(from, 0, 0));
        c->AddPositionKey("Arm/Hitbox", length, Vector3(to, 0, 0));
        return c;
    }
    AnimationClip* Clip(const std::string& name, bool loop = false) {
        clips.push_back(std::make_unique<AnimationClip>(name));
        clips.back()->loop = loop;
        return clips.back().get();
    }
    AnimatorController* Controller() {
        controllers.push_back(std::make_unique<AnimatorController>());
        return controllers.back().get();
    }
    float X() const { return hitbox->localPosition().x; }

    GameObject* root = nullptr;
    Transform* hitbox = nullptr;
    Animator* animator = nullptr;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::vector<std::unique_ptr<AnimatorController>> controllers;
};

} // namespace animtest
