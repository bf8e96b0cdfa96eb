/*
 * Runs the descent as one routine spread over frames: walk to the pane, swap the glass, move the
 * player down by hand, then give control back to the navigation agent. Steps whose waypoint is
 * unset are skipped.
 */
#include "game/combat/GlassFallTransition.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(GlassFallTransition);

void GlassFallTransition::Visit(Archive& a) {
    a("glassWaypoint", glassWaypoint)("landingWaypoint", landingWaypoint)("glassIntact", glassIntact);
    a("glassBroken", glassBroken)("fallDuration", fallDuration);
}

Routine GlassFallTransition::ExecuteTransition(UnitController* player, std::function<void()> onComplete) {
    // The player may be destroyed while the routine is suspended, so the reference is tested again
    // after each wait.
    Ref<UnitController> unit = player;
    if (glassWaypoint) {
        while (unit &&
               Vector3::Distance(unit->transform()->position(), glassWaypoint->position()) > kArrived) {
            unit->MoveTo(glassWaypoint->position());
            co_await NextFrame{};
        }
        if (unit) unit->StopMoving();
    }
    if (glassIntact) glassIntact->SetActive(false);
    if (glassBroken) glassBroken->SetActive(true);
    Ref<NavMeshAgent> agent = unit ? unit->GetComponent<NavMeshAgent>() : nullptr;
    // An enabled agent would steer the position itself and fight the manual fall.
    if (agent) agent->SetEnabled(false);
    if (landingWaypoint && unit) {
        const Vector3 start = unit->transform()->position();
        const Vector3 end = landingWaypoint->position();
        float elapsed = 0;
        while (elapsed < fallDuration && unit) {
            elapsed += Time::deltaTime;
            // Clamping makes the last frame land exactly on the end point; at 0.4 of 0.8 seconds
            // the player is halfway.
            unit->transform()->SetPosition(start + (end - start) * Mathf::Clamp01(elapsed / fallDuration));
            co_await NextFrame{};
        }
    }
    if (agent) {
        // The agent has to be enabled before Warp can place it on the lower floor's mesh.
        agent->SetEnabled(true);
        if (landingWaypoint) agent->Warp(landingWaypoint->position());
    }
    // Called even if the player is gone, so the waiting caller still continues.
    if (onComplete) onComplete();
}
