/*
 * Hands out copies of templates and takes them back, preferring a switched-off copy to a new one.
 * A copy's active flag is the only mark of being free: spawning searches for an inactive copy, and
 * returning merely clears the flag. Both paths share the set of ids that tells the pool's own
 * copies from foreign objects.
 */
#include "game/merge/ObjectPooler.h"

namespace Merge3D {

[[maybe_unused]] static const bool registered = ComponentRegistry::Add(
    ObjectPooler::kTypeName,
    +[]() -> std::unique_ptr<Component> { return std::make_unique<ObjectPooler>(); });

GameObject* ObjectPooler::SpawnFromPool(GameObject* prefab, const Vector3& position,
                                        const Quaternion& rotation) {
    if (!prefab) {
        Log::Error("[Merge3D::ObjectPooler] SpawnFromPool needs a template");
        return nullptr;
    }
    auto& copies = copiesByTemplate[prefab->GetInstanceID()];
    GameObject* copy = nullptr;
    for (auto it = copies.begin(); it != copies.end();) {
        GameObject* go = it->object.get();
        if (!go || go->IsDestroying()) {
            // The id was stored beside the reference because a destroyed object can no longer be
            // asked for it.
            madeHere.erase(it->id);
            it = copies.erase(it);
            continue;
        }
        // Whatever switches a copy off, not just ReturnToPool, makes it free for the next spawn.
        if (!go->activeSelf()) {
            copy = go;
            break;
        }
        ++it;
    }
    if (copy) {
        copy->transform()->SetPositionAndRotation(position, rotation);
    } else {
        copy = Instantiate(prefab, position, rotation);
        if (!copy) return nullptr;
        copies.push_back({copy, copy->GetInstanceID()});
        madeHere.insert(copy->GetInstanceID());
    }
    copy->SetActive(true);
    copy->transform()->SetParent(transform(), true);
    return copy;
}

void ObjectPooler::ReturnToPool(GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    if (!madeHere.contains(obj->GetInstanceID())) {
        Destroy(obj);
        return;
    }
    obj->SetActive(false);
}

} // namespace Merge3D
