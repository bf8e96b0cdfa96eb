#pragma once
// The engine's simple per-template pool (apart from the game's own object pooler). Spawn hands out an
// inactive copy of a template, or a new copy when every copy is in use; Despawn switches a copy off so
// the next Spawn of its template can take it. Copies are found by the template's instance id; a copy
// that was destroyed meanwhile is forgotten.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class SimplePool {
public:
    // A copy of `prefab` at the world pose, under `parent` (the scene root when null), active. A copy
    // that is switched off (despawned or not) counts as free; copies are named "<template> (<n>)".
    // Null, with an error, when `prefab` is null.
    static GameObject* Spawn(GameObject* prefab, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr);
    // Switches a copy off. An object this pool did not make is destroyed (with a warning); null does
    // nothing.
    static void Despawn(GameObject* obj);
    // Makes inactive copies until the template has at least `count` copies.
    static void Preload(GameObject* prefab, int count);
    // Whether `obj` is a live copy made by the pool.
    static bool IsPooled(const GameObject* obj);
    // Live copies of `prefab`, in use or not.
    static int CopyCount(const GameObject* prefab);
    // Forgets every pool; the copies stay as they are (static reset).
    static void Clear();
};

} // namespace engine
