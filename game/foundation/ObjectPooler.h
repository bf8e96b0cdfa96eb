#pragma once
// The object pool keyed by template: spawning reuses a copy that is not active in the hierarchy or grows
// the pool by one; despawning switches the copy off and parks it under the pooler.
#include "game/Common.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Components of pooled objects that want to hear when their copy is handed out and returned.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Spawn() = 0;   // after the copy is handed out
    virtual void Despawn() = 0; // before it is switched off
};

class ObjectPool;

// One pooled copy.
struct GameObjectContainer {
    ObjectPool* Pool = nullptr;
    Ref<GameObject> Object;
    // The IPoolable components on the copy's own object, collected once; one removed since reads null.
    std::vector<Ref<Component>> PoolingEnabledComponents;
    int Despawns = 0;
    int Spawns = 0;
    int ObjectId = 0;
};

class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(GameObject* objectToPool, std::string poolName, int amountToPool, bool shouldExpand)
        : ObjectToPool(objectToPool), PoolName(std::move(poolName)), AmountToPool(amountToPool),
          ShouldExpand(shouldExpand) {}

    Ref<GameObject> ObjectToPool;
    std::string PoolName;
    int AmountToPool = 0; // only the pre-creation reads it
    bool ShouldExpand = true;

    bool Initialized() const { return initialized; }
    int Id() const { return id; }
    GameObject* ParentPoolObject() const { return parentPoolObject.get(); }
    void SetParentPoolObject(GameObject* holder) { parentPoolObject = holder; }
    // Probing order: the head is tried first.
    std::list<GameObjectContainer>& Items() { return items; }
    const std::list<GameObjectContainer>& Items() const { return items; }

    void Initialize() {
        if (!ObjectToPool) return;
        id = ObjectToPool->GetInstanceID();
        initialized = true;
    }

    // The editor fields.
    void Visit(Archive& a) {
        a("ObjectToPool", ObjectToPool);
        a("PoolName", PoolName);
        a("AmountToPool", AmountToPool);
        a("ShouldExpand", ShouldExpand);
    }

private:
    bool initialized = false;
    int id = 0;
    Ref<GameObject> parentPoolObject;
    std::list<GameObjectContainer> items;
};

class ObjectPooler : public Behaviour {
public:
    COMPONENT_TYPE(ObjectPooler)

    // The enabled pooler; null while none is.
    static ObjectPooler* Instance() { return instance.get(); }

    std::string RootPoolName = "Pooled Objects";
    // Searched in order; pools made by Spawn are appended. Pools never move, so containers point at them.
    std::vector<std::unique_ptr<ObjectPool>> Pools;

    // Every copy made, by its object's instance id, until a search drops it.
    const std::unordered_map<int, GameObjectContainer*>& Map() const { return map; }

    // A copy of `prefab` at the scene root, active, at the given world pose; null when the template is
    // missing (or its pool cannot make a copy) and when the pool may not grow and has no free copy.
    GameObject* Spawn(GameObject* prefab, const Vector3& position, const Quaternion& rotation);
    // Returns a copy to its pool; destroys an object no pool made; ignores a missing or destroyed one.
    void Despawn(GameObject* o);

    // Not used by the game: rebuilds every pool from scratch, makes AmountToPool + 1 copies per pool,
    // destroys every pooled object.
    void Rebuild();
    void Precreate();
    void DestroyAll();

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A free copy of `pool`, dropping destroyed ones on the way; null when none is free.
    GameObjectContainer* FindFree(ObjectPool& pool);
    // Null (with a logged error) when the pool has no template.
    GameObjectContainer* MakeCopy(ObjectPool& pool);
    GameObject* Holder(const std::string& name);

    std::unordered_map<int, GameObjectContainer*> map;
    std::unordered_map<std::string, Ref<GameObject>> holders;
    static inline Ref<ObjectPooler> instance;
    static inline StaticReset resetInstance{[] { instance = nullptr; }};
};
