/*
 * Passes the joint's life cycle on to PhysicsWorld, which owns the constraint work; the component
 * itself holds the settings and a proxy.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/content/Archive.h"

namespace engine {

REGISTER_COMPONENT(CharacterJoint);

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() {
    PhysicsWorld::Get().JointGone(this);
}

void CharacterJoint::OnEnable() {
    PhysicsWorld::Get().JointEnabled(this, true);
}
void CharacterJoint::OnDisable() {
    PhysicsWorld::Get().JointEnabled(this, false);
}

void CharacterJoint::Refresh() {
    // Enabling the joint again makes the world take up the changed fields. A joint that is
    // disabled or has no proxy yet has nothing to refresh.
    if (proxy && proxy->enabled) PhysicsWorld::Get().JointEnabled(this, true);
}

void CharacterJoint::Visit(Archive& a) {
    a("connectedBody", connectedBody);
    a("anchor", anchor);
    a("axis", axis);
    a("swingAxis", swingAxis);
    a("lowTwistLimit", lowTwistLimit);
    a("highTwistLimit", highTwistLimit);
    a("swing1Limit", swing1Limit);
    a("swing2Limit", swing2Limit);
    a("enableCollision", enableCollision);
    if (a.IsReading()) Refresh();
}

} // namespace engine
