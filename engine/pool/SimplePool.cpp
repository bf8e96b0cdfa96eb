/*
 * Reuses copies of templates by switching them off and on instead of destroying them. One map
 * lists the copies of each template, and the other leads from a copy back to its template; they
 * have to change together. Being inactive is the only mark of a free copy, so Spawn takes the
 * first inactive one and builds another only if there is none. Destroyed copies stay listed until
 * the next Spawn or Preload of that template.
 */
#include "engine/pool/SimplePool.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct Copy {
    Ref<GameObject> object;
    // Kept beside the Ref because a destroyed object can no longer be asked for its id, which
    // Forget needs to clear templateOf.
    int id = 0;
};

struct Pool {
    std::vector<Copy> copies;
    // Only counts up, so a name is not used again after its copy is destroyed.
    int nextNumber = 1;
};

struct State {
    std::unordered_map<int, Pool> pools;     // by template instance id
    std::unordered_map<int, int> templateOf; // copy instance id -> template instance id
};

State& Current() {
    static State state;
    return state;
}

const StaticReset resetPool([] { SimplePool::Clear(); });

// Drops the copies destroyed since.
void Forget(Pool& pool) {
    std::erase_if(pool.copies, [](const Copy& c) {
        if (c.object) return false;
        Current().templateOf.erase(c.id);
        return true;
    });
}

GameObject* MakeCopy(GameObject* prefab, Pool& pool, const Vector3& position, const Quaternion& rotation,
                     Transform* parent) {
    GameObject* copy = Instantiate(prefab, position, rotation, parent);
    if (!copy) return nullptr;
    copy->SetName(prefab->name() + " (" + std::to_string(pool.nextNumber++) + ")");
    pool.copies.push_back({copy, copy->GetInstanceID()});
    Current().templateOf[copy->GetInstanceID()] = prefab->GetInstanceID();
    return copy;
}

} // namespace

GameObject* SimplePool::Spawn(GameObject* prefab, const Vector3& position, const Quaternion& rotation,
                              Transform* parent) {
    if (!prefab) {
        Log::Error("SimplePool.Spawn: the template is null");
        return nullptr;
    }
    // The reference survives other templates being added meanwhile, since unordered_map does not
    // move its elements.
    Pool& pool = Current().pools[prefab->GetInstanceID()];
    Forget(pool);
    for (const Copy& c : pool.copies) {
        GameObject* copy = c.object.get();
        // Asks for the copy's own switch, so one under an inactive parent still counts as in use.
        // A copy being destroyed may still be reachable but must not be handed out.
        if (copy->activeSelf() || copy->IsDestroying()) continue;
        copy->transform()->SetParent(parent, true);
        // Placed after the parent change and before activation, so the copy is already in position
        // when it switches on.
        copy->transform()->SetPositionAndRotation(position, rotation);
        copy->SetActive(true);
        return copy;
    }
    GameObject* copy = MakeCopy(prefab, pool, position, rotation, parent);
    if (copy && !copy->activeSelf()) copy->SetActive(true);
    return copy;
}

void SimplePool::Despawn(GameObject* obj) {
    if (!obj) return;
    if (!IsPooled(obj)) {
        Log::Warning("SimplePool.Despawn: '" + obj->name() + "' was not spawned from a pool; destroying it");
        Destroy(obj);
        return;
    }
    // The copy stays listed, so despawning it twice does no more than switch it off again.
    obj->SetActive(false);
}

void SimplePool::Preload(GameObject* prefab, int count) {
    if (!prefab) {
        Log::Error("SimplePool.Preload: the template is null");
        return;
    }
    Pool& pool = Current().pools[prefab->GetInstanceID()];
    Forget(pool);
    const Transform* t = prefab->transform();
    // Copies in use count too: with 3 listed and a count of 5, two are made. The cast keeps the
    // comparison signed, so a negative count makes none.
    while (static_cast<int>(pool.copies.size()) < count) {
        GameObject* copy = MakeCopy(prefab, pool, t->position(), t->rotation(), nullptr);
        // The list did not grow, so carrying on would loop forever.
        if (!copy) return;
        copy->SetActive(false);
    }
}

bool SimplePool::IsPooled(const GameObject* obj) {
    if (!obj) return false;
    const State& s = Current();
    auto it = s.templateOf.find(obj->GetInstanceID());
    if (it == s.templateOf.end()) return false;
    auto pool = s.pools.find(it->second);
    // The id alone is not enough; a listed Ref must still point to this very object.
    return pool != s.pools.end() && std::any_of(pool->second.copies.begin(), pool->second.copies.end(),
                                                [obj](const Copy& c) { return c.object.get() == obj; });
}

int SimplePool::CopyCount(const GameObject* prefab) {
    if (!prefab) return 0;
    auto it = Current().pools.find(prefab->GetInstanceID());
    if (it == Current().pools.end()) return 0;
    return static_cast<int>(std::count_if(it->second.copies.begin(), it->second.copies.end(),
                                          [](const Copy& c) { return static_cast<bool>(c.object); }));
}

void SimplePool::Clear() {
    // Copies made before this are no longer recognised, so Despawn would destroy them.
    Current().pools.clear();
    Current().templateOf.clear();
}

} // namespace engine
