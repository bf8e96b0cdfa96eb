/*
 * Pairs a light's settings with a RenderWorld entry that lasts as long as the object: the
 * constructor stores the handle it gets and the destructor gives the same one back, so enabling or
 * disabling the component does not touch that entry here.
 */
#pragma once
// A light source's settings.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    COMPONENT_TYPE(Light)
    Light() { proxy = RenderWorld::AddLight(this); }
    ~Light() override { RenderWorld::RemoveLight(proxy); }
    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    int cullingMask = -1;

    void Visit(Archive& a) override;

private:
    RenderHandle proxy;
};

} // namespace engine
