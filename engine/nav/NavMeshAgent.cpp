/*
 * Moves agents over the current mesh by a simulated position, the polygon under it and a corridor
 * of polygons to the path's end. Plan finds the corridor, RefreshSteering draws the next corner
 * and the remaining length from it, Step turns these into a velocity, and MoveSimulated slides the
 * position and mends the corridor. The corridor has to start at the agent's own polygon, so
 * whatever moves the agent must mend, replan or drop it. A shared list of enabled agents drives
 * the frame step and the move to a new mesh.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/content/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(NavMeshAgent);

using nav_detail::CurrentWorld;
using nav_detail::GoalExtents;
using nav_detail::NavWorld;
using nav_detail::Nearest;
using nav_detail::Raw;
using nav_detail::StandExtents;

// RefreshSteering hands the corridor's storage straight to Detour as an array of polygon
// references, so the two types must be the same size.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon references are kept as 32-bit numbers");

namespace {

constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 32;
constexpr int kMaxVisited = 64; // moveAlongSurface never visits more
constexpr float kCornerReached = 0.01f;
constexpr float kArrived = 0.001f;

std::vector<Ref<NavMeshAgent>>& Agents() {
    static std::vector<Ref<NavMeshAgent>> agents;
    return agents;
}
const StaticReset resetAgents([] { Agents().clear(); });

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return Vector2(a.x - b.x, a.z - b.z).magnitude();
}

// The corridor after the agent moved through `visited` (first the polygon it left, last the one it is
// on): it starts at the current polygon. Empty when the move left the corridor.
std::vector<std::uint32_t> Fixup(const std::vector<std::uint32_t>& path, const dtPolyRef* visited,
                                 int count) {
    // Searches from the end of the path for the furthest polygon that was also visited, which cuts
    // out detours and loops. The visited polygons from the current one back to the shared one then
    // lead into the rest: path 1 2 3 with visited 1 2 7 gives 7 2 3, while path 1 2 3 4 with
    // visited 1 5 3 gives 3 4.
    for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i)
        for (int j = count - 1; j >= 0; --j)
            if (path[static_cast<std::size_t>(i)] == visited[j]) {
                std::vector<std::uint32_t> out;
                for (int k = count - 1; k >= j; --k)
                    out.push_back(visited[k]);
                out.insert(out.end(), path.begin() + i + 1, path.end());
                return out;
            }
    return {};
}

} // namespace

void NavMeshAgent::Visit(Archive& a) {
    a("speed", speed);
    a("angularSpeed", angularSpeed);
    a("acceleration", acceleration);
    a("stoppingDistance", stoppingDistance);
    a("updatePosition", updatePosition);
    a("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
    auto& agents = Agents();
    // Joins the list even when no mesh is baked, so that MeshChanged can place the agent later;
    // the check keeps it from being stepped twice a frame.
    if (std::none_of(agents.begin(), agents.end(),
                     [this](const Ref<NavMeshAgent>& a) { return a.get() == this; }))
        agents.emplace_back(this);
    currentVelocity = Vector3::zero;
    Locate(transform()->position());
}

void NavMeshAgent::OnDisable() {
    std::erase_if(Agents(), [this](const Ref<NavMeshAgent>& a) { return !a || a.get() == this; });
    ResetPath();
    onMesh = false;
    poly = 0;
    currentVelocity = Vector3::zero;
}

Vector3 NavMeshAgent::Here() const {
    // `simulated` is stale while the agent is off the mesh.
    return onMesh ? simulated : transform()->position();
}

Vector3 NavMeshAgent::destination() const {
    return hasTarget ? requested : Here();
}

Vector3 NavMeshAgent::steeringTarget() const {
    return hasPath() ? steer : Here();
}

Vector3 NavMeshAgent::nextPosition() const {
    return Here();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    return hasPath() && !isStopped ? desired : Vector3::zero;
}

Vector3 NavMeshAgent::Desired() const {
    if (!hasPath() || isStopped) return Vector3::zero;
    const float left = remaining - stoppingDistance;
    if (left <= kArrived) return Vector3::zero;
    const Vector3 direction = (steer - simulated).normalized();
    float s = speed;
    // From v² = 2·a·d: with acceleration 8 and 0.25 left the limit is 2, and a speed of 3.5 is
    // held until about 0.77 is left.
    if (acceleration > 0) s = std::min(s, std::sqrt(2 * acceleration * left)); // brakes to rest at the end
    return direction * s;
}

// Clears the place and the corridor before searching, so a failure leaves the agent off the mesh.
// The destination survives; a caller that may have one follows with Plan, or with DropPath to
// clear the remaining path values.
bool NavMeshAgent::Locate(const Vector3& point) {
    onMesh = false;
    poly = 0;
    corridor.clear();
    const NavWorld* w = CurrentWorld();
    if (!w || !isActiveAndEnabled()) return false;
    dtPolyRef ref = 0;
    Vector3 on;
    if (!Nearest(*w, point, StandExtents(*w), ref, on)) return false;
    onMesh = true;
    poly = ref;
    simulated = on;
    return true;
}

void NavMeshAgent::DropPath() {
    corridor.clear();
    desired = Vector3::zero;
    remaining = 0;
    steerIsEnd = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    const NavWorld* w = CurrentWorld();
    if (!w || !onMesh || !isActiveAndEnabled()) return false;
    dtPolyRef ref = 0;
    Vector3 on;
    // Only a test that the target is near the mesh. Plan searches again from `requested`, as the
    // agent or the mesh may have changed by then.
    if (!Nearest(*w, target, GoalExtents(*w), ref, on)) return false;
    requested = target;
    hasTarget = true;
    pending = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasTarget = false;
    pending = false;
    DropPath();
}

void NavMeshAgent::Plan() {
    // Cleared before anything can fail, so a hopeless destination is not planned again every
    // frame. hasTarget stays set, and a later Warp or new mesh tries again.
    pending = false;
    DropPath();
    const NavWorld* w = CurrentWorld();
    if (!w || !onMesh || !hasTarget) return;
    dtPolyRef endRef = 0;
    Vector3 end;
    if (!Nearest(*w, requested, GoalExtents(*w), endRef, end)) return;
    dtPolyRef path[kMaxPath];
    int count = 0;
    const dtStatus status =
        w->query->findPath(poly, endRef, Raw(simulated), Raw(end), &w->filter, path, &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) return;
    // Out of reach: the path ends at the nearest point of the last polygon it reaches.
    if (path[count - 1] != endRef) w->query->closestPointOnPoly(path[count - 1], Raw(end), &end.x, nullptr);
    // The end and the corridor must both be set before RefreshSteering, which reads them.
    pathEnd = end;
    corridor.assign(path, path + count);
    RefreshSteering();
}

void NavMeshAgent::RefreshSteering() {
    const NavWorld* w = CurrentWorld();
    if (!w || corridor.empty()) return;
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    const dtStatus status = w->query->findStraightPath(Raw(simulated), Raw(pathEnd), corridor.data(),
                                                       static_cast<int>(corridor.size()), points, flags, refs,
                                                       &count, kMaxCorners);
    // Without a corner list, steer straight at the end; MoveSimulated still keeps the agent on the
    // mesh.
    if (dtStatusFailed(status) || count == 0) {
        steer = pathEnd;
        steerIsEnd = true;
        remaining = Vector3::Distance(simulated, pathEnd);
        return;
    }
    const auto corner = [&points](int i) {
        return Vector3(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    };
    int next = 0;
    // The first corner is normally the agent's own place, so corners within 0.01 on the ground
    // plane are skipped. The last one is kept, so `next` stays a valid index.
    while (next < count - 1 && FlatDistance(corner(next), simulated) <= kCornerReached)
        ++next;
    steer = corner(next);
    // The end flag is missing when the corners did not fit the buffer; the last corner is then not
    // the path's end, and Step must not stop there.
    steerIsEnd = next == count - 1 && (flags[count - 1] & DT_STRAIGHTPATH_END);
    // Sums the legs: from (0,0,0) by (3,0,0) to (3,0,4) gives 3 + 4 = 7.
    remaining = Vector3::Distance(simulated, corner(0));
    for (int i = 1; i < count; ++i)
        remaining += Vector3::Distance(corner(i - 1), corner(i));
    // A cut-off corner list is completed with a straight line, so the length can come out too
    // short but still counts the part beyond.
    if (!(flags[count - 1] & DT_STRAIGHTPATH_END)) remaining += Vector3::Distance(corner(count - 1), pathEnd);
}

void NavMeshAgent::MoveSimulated(const Vector3& to) {
    const NavWorld* w = CurrentWorld();
    if (!w || !onMesh || !Finite(to)) return;
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    Vector3 result;
    // Stops or slides at the mesh's borders, so `result` may fall short of `to`. The last visited
    // polygon is the one it ended on.
    const dtStatus status = w->query->moveAlongSurface(poly, Raw(simulated), Raw(to), &w->filter, &result.x,
                                                       visited, &count, kMaxVisited);
    if (dtStatusFailed(status) || count == 0) {
        // The polygon is no longer valid: start again from the mesh point nearest the goal.
        const bool hadTarget = hasTarget;
        if (Locate(to) && hadTarget) Plan();
        return;
    }
    poly = visited[count - 1];
    float height = result.y;
    // moveAlongSurface does not fit the height to the surface, so it is looked up here; if that
    // fails, the height from the move stays.
    if (dtStatusSucceed(w->query->getPolyHeight(poly, &result.x, &height))) result.y = height;
    simulated = result;
    if (corridor.empty()) return;
    corridor = Fixup(corridor, visited, count);
    if (corridor.empty()) Plan(); // left the path: plan again from here
}

bool NavMeshAgent::Warp(const Vector3& position) {
    const NavWorld* w = CurrentWorld();
    if (!w || !isActiveAndEnabled()) return false;
    dtPolyRef ref = 0;
    Vector3 on;
    // Searches into locals instead of calling Locate, which would take the agent off the mesh on
    // failure.
    if (!Nearest(*w, position, StandExtents(*w), ref, on)) return false;
    onMesh = true;
    poly = ref;
    simulated = on;
    currentVelocity = Vector3::zero;
    if (updatePosition) transform()->SetPosition(simulated);
    if (hasTarget)
        Plan();
    else
        DropPath();
    return true;
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
    if (!onMesh || !Finite(position)) return;
    MoveSimulated(position);
    // A place on the mesh that the surface does not lead to from here (the game teleported the unit):
    // the agent goes there instead of staying behind a wall. A place off the mesh (pressed into a wall)
    // keeps the slide.
    const NavWorld* w = CurrentWorld();
    dtPolyRef ref = 0;
    Vector3 on;
    // Jumps only if the slide ended more than a radius short and the mesh lies within 0.01 of the
    // asked place, height aside. With radius 0.5, ending 0.3 short keeps the slide; ending 3 short
    // with mesh at that place jumps.
    if (w && onMesh && FlatDistance(simulated, position) > w->settings.agentRadius &&
        Nearest(*w, position, StandExtents(*w), ref, on) && FlatDistance(on, position) <= kCornerReached) {
        poly = ref;
        simulated = on;
        if (hasTarget)
            Plan();
        else
            DropPath();
    }
    // The agent has moved, so the corner and the remaining length must be worked out from the new
    // place.
    RefreshSteering();
    if (updatePosition && onMesh) transform()->SetPosition(simulated);
}

void NavMeshAgent::Step(float dt) {
    if (!onMesh) {
        currentVelocity = Vector3::zero;
        return;
    }
    if (pending) Plan();
    RefreshSteering();
    desired = Desired();
    // Velocity changes by at most acceleration times dt, 0.16 a step at 8 and 0.02 s. Without a
    // path `desired` is zero, so the agent coasts to rest.
    currentVelocity =
        acceleration > 0 ? Vector3::MoveTowards(currentVelocity, desired, acceleration * dt) : desired;
    if (dt > 0 && currentVelocity.sqrMagnitude() > 0) {
        Vector3 move = currentVelocity * dt;
        const float toSteer = Vector3::Distance(simulated, steer);
        // Cut only at the path's end: with 0.04 left, a move of 0.06 becomes 0.04. An earlier
        // corner may be overshot, as MoveSimulated mends the corridor.
        if (hasPath() && steerIsEnd && move.magnitude() > toSteer)
            move = steer - simulated; // never past the end
        MoveSimulated(simulated + move);
        RefreshSteering();
    }
    // MoveSimulated can lose the mesh, and `simulated` must then not reach the transform.
    if (!onMesh) return;
    if (updatePosition && (transform()->position() - simulated).sqrMagnitude() > 0)
        transform()->SetPosition(simulated);
    // Height is left out so that slopes do not tilt the object. Speeds of 0.001 or less give no
    // usable direction and leave the rotation alone.
    const Vector3 flat(currentVelocity.x, 0, currentVelocity.z);
    if (updateRotation && flat.sqrMagnitude() > 1e-6f)
        transform()->SetRotation(Quaternion::RotateTowards(
            transform()->rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
}

void NavMeshAgent::UpdateAll() {
    // Works on a copy, so agents enabled or disabled during the loop cannot upset the iteration;
    // each is checked again before its step.
    const std::vector<Ref<NavMeshAgent>> agents = Agents();
    for (const Ref<NavMeshAgent>& agent : agents)
        if (agent && agent->isActiveAndEnabled()) agent->Step(Time::deltaTime);
}

void NavMeshAgent::MeshChanged() {
    const std::vector<Ref<NavMeshAgent>> agents = Agents();
    for (const Ref<NavMeshAgent>& agent : agents) {
        if (!agent) continue;
        // Read before Locate, which clears onMesh and would make Here answer with the transform's
        // position. With updatePosition off the two can differ.
        const Vector3 from = agent->Here();
        const bool hadTarget = agent->hasTarget;
        if (agent->Locate(from) && hadTarget)
            agent->Plan();
        else
            agent->DropPath();
        // A waiting destination was either planned just now or cannot be planned off the mesh;
        // hasTarget keeps it for the next mesh.
        agent->pending = false;
    }
}

} // namespace engine
