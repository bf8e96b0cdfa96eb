#pragma once
// The merge grid's own pool of copies by template (apart from the game-wide ObjectPooler). Copies it
// hands out live under the pooler's object; a returned copy is switched off until its template is
// spawned again.
#include "game/Common.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Merge3D {

class ObjectPooler : public Behaviour {
public:
    // Spelled out: the game-wide pooler holds the plain name.
    static constexpr const char* kTypeName = "Merge3D::ObjectPooler";
    const char* TypeName() const override { return kTypeName; }

    // The pooler made last; null before one is.
    static ObjectPooler* Instance() { return instance.get(); }

    // A switched-off copy of `prefab`, or a new one, at the world pose, active, under this object (world
    // pose kept). Null, with an error, when `prefab` is null.
    GameObject* SpawnFromPool(GameObject* prefab, const Vector3& position, const Quaternion& rotation);
    // Switches a copy off for reuse; destroys an object this pool did not make; ignores null.
    void ReturnToPool(GameObject* obj);

    void Visit(Archive&) override {}

protected:
    void Awake() override { instance = this; }

private:
    struct Copy {
        Ref<GameObject> object;
        int id = 0;
    };
    std::unordered_map<int, std::vector<Copy>> copiesByTemplate; // by the template's instance id
    std::unordered_set<int> madeHere;                            // instance ids of live copies

    static inline Ref<ObjectPooler> instance;
    static inline StaticReset resetInstance{[] { instance = nullptr; }};
};

} // namespace Merge3D
