/*
 * Hands out and takes back copies of templates. Spawn picks the pool whose id matches the
 * template, asks FindFree for an entry and falls back to MakeCopy, while Despawn finds the entry
 * through map by the object's instance id. No flag marks an entry as taken: a copy counts as free
 * when it is inactive in the hierarchy. The map holds raw pointers into the pools' lists, whose
 * nodes keep their address when spliced, so an entry has to leave map along with its list node.
 */
#include "game/foundation/ObjectPooler.h"

#include <exception>

REGISTER_COMPONENT(ObjectPooler);

namespace {

bool Gone(const Ref<GameObject>& o) { return !o || o->IsDestroying(); }

// The probe of every search: handed-out copies sit at the scene root, so this is usually one flag.
inline bool InactiveInHierarchy(const GameObject* go) {
    if (!go->activeSelf()) return true;
    // A copy whose own flag is on still counts as inactive when an ancestor is switched off.
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return true;
    return false;
}

template <class F> void EachHook(const GameObjectContainer& c, F call) {
    for (const Ref<Component>& hook : c.PoolingEnabledComponents) {
        Component* component = hook.get();
        if (!component || component->IsDestroying()) continue;
        auto* p = dynamic_cast<IPoolable*>(component);
        // Caught per hook, so one that throws a std::exception does not keep the later ones from
        // being called.
        try {
            call(p);
        } catch (const std::exception& e) {
            Log::Error(std::string("[ObjectPooler] a pooled component failed: ") + e.what());
        }
    }
}

} // namespace

void ObjectPooler::Awake() { instance = this; }

void ObjectPooler::OnEnable() { instance = this; }

void ObjectPooler::OnDisable() {
    // Another pooler may have taken the slot since, and its registration must survive this one
    // being disabled.
    if (instance.get() == this) instance = nullptr;
}

GameObject* ObjectPooler::Spawn(GameObject* prefab, const Vector3& position, const Quaternion& rotation) {
    if (!prefab) {
        Log::Error("[ObjectPooler] Spawn needs a template");
        return nullptr;
    }
    const int id = prefab->GetInstanceID();
    ObjectPool* pool = nullptr;
    for (auto& p : Pools)
        if (p->Id() == id) {
            pool = p.get();
            break;
        }
    if (!pool) {
        // Its id is set when it makes its first copy.
        Pools.push_back(std::make_unique<ObjectPool>(prefab, prefab->name(), 1, true));
        pool = Pools.back().get();
    }

    GameObjectContainer* c = FindFree(*pool);
    if (!c) {
        if (!pool->ShouldExpand) return nullptr;
        c = MakeCopy(*pool);
        if (!c) return nullptr;
    }

    ++c->Spawns;
    GameObject* go = c->Object.get();
    Transform* t = go->transform();
    // The pose is set and the copy detached before activation, so code that runs on enabling
    // already sees it in place; the hooks come last, after activation.
    t->SetRotation(rotation);
    t->SetPosition(position);
    t->SetParent(nullptr, true);
    go->SetActive(true);
    EachHook(*c, [](IPoolable* p) { p->Spawn(); });
    return go;
}

GameObjectContainer* ObjectPooler::FindFree(ObjectPool& pool) {
    // Each probe moves the head entry to the tail. The walk below probes in that order and moves the
    // probed run to the tail in one splice at the end, which leaves the same order.
    auto& items = pool.Items();
    auto it = items.begin();
    GameObjectContainer* found = nullptr;
    for (std::size_t probes = 0; probes < items.size(); ++probes) {
        GameObject* go = it->Object.get();
        if (!go || go->IsDestroying()) {
            map.erase(it->ObjectId);
            it = items.erase(it);
        } else if (InactiveInHierarchy(go)) {
            // The iterator steps past the found entry, so the splice takes it to the tail too:
            // with A in use, B free and C unprobed, the list A, B, C becomes C, A, B.
            found = &*it++;
            break;
        } else {
            ++it;
        }
    }
    items.splice(items.end(), items, items.begin(), it);
    return found;
}

GameObjectContainer* ObjectPooler::MakeCopy(ObjectPool& pool) {
    if (!pool.ObjectToPool) {
        Log::Error("Object pool entry '" + pool.PoolName + "' needs a prefab attached");
        return nullptr;
    }
    // Sets the id that Spawn matches against, so later spawns of this template find this pool.
    if (!pool.Initialized()) pool.Initialize();
    GameObject* copy = Instantiate(pool.ObjectToPool.get());
    if (!copy) return nullptr;
    if (Gone(Ref<GameObject>(pool.ParentPoolObject()))) pool.SetParentPoolObject(Holder(pool.PoolName));
    copy->transform()->SetParent(pool.ParentPoolObject()->transform(), true);
    copy->SetActive(false);

    GameObjectContainer& c = pool.Items().emplace_front();
    c.Pool = &pool;
    c.Object = copy;
    c.ObjectId = copy->GetInstanceID();
    for (const auto& component : copy->AllComponents())
        if (dynamic_cast<IPoolable*>(component.get())) c.PoolingEnabledComponents.emplace_back(component.get());
    map[c.ObjectId] = &c;
    return &c;
}

GameObject* ObjectPooler::Holder(const std::string& wanted) {
    const std::string& name = wanted.empty() ? RootPoolName : wanted;
    if (auto it = holders.find(name); it != holders.end() && !Gone(it->second)) return it->second.get();
    GameObject* holder = GameObject::Create(name);
    holders[name] = holder;
    // The recursion ends at the root holder, which is given no parent.
    if (name != RootPoolName) holder->transform()->SetParent(Holder(RootPoolName)->transform(), true);
    return holder;
}

void ObjectPooler::Despawn(GameObject* o) {
    if (!o || o->IsDestroying()) return;
    auto it = map.find(o->GetInstanceID());
    if (it == map.end()) {
        Destroy(o);
        return;
    }
    GameObjectContainer& c = *it->second;
    ++c.Despawns;
    EachHook(c, [](IPoolable* p) { p->Despawn(); });
    // The entry keeps its place in the list; switching the object off is what makes it free again.
    o->SetActive(false);
    o->transform()->SetParent(transform(), true);
}

void ObjectPooler::Rebuild() {
    for (auto& pool : Pools) {
        for (GameObjectContainer& c : pool->Items()) {
            if (c.Object) Destroy(c.Object.get());
            c.Object = nullptr;
            c.Pool = nullptr;
            c.PoolingEnabledComponents.clear();
        }
        pool->Items().clear();
        pool->SetParentPoolObject(nullptr);
    }
    map.clear();
    Precreate();
}

void ObjectPooler::Precreate() {
    for (auto& pool : Pools) {
        // This first copy comes on top of AmountToPool: an amount of 3 makes 4 copies, and 0 still
        // makes 1.
        if (!MakeCopy(*pool)) continue;
        for (int i = 0; i < pool->AmountToPool; ++i)
            if (!MakeCopy(*pool)) break;
    }
}

void ObjectPooler::DestroyAll() {
    for (auto& pool : Pools)
        for (GameObjectContainer& c : pool->Items())
            if (c.Object) Destroy(c.Object.get());
    // The list entries stay behind; FindFree drops one when it probes it and finds its object
    // destroyed.
    map.clear();
}

void ObjectPooler::Visit(Archive& a) {
    a("RootPoolName", RootPoolName);
    // The editor fields of each pool, through stand-ins (the pools themselves never move).
    std::vector<ObjectPool> fields;
    if (!a.IsReading())
        for (auto& p : Pools) fields.emplace_back(p->ObjectToPool.get(), p->PoolName, p->AmountToPool, p->ShouldExpand);
    a("Pools", fields);
    if (a.Failed()) return;
    if (a.IsReading()) {
        Pools.clear();
        for (ObjectPool& f : fields)
            Pools.push_back(std::make_unique<ObjectPool>(f.ObjectToPool.get(), f.PoolName, f.AmountToPool, f.ShouldExpand));
    } else if (a.IsRemapping()) {
        // Only the template reference is copied back, so the pools keep their copies; fields was
        // filled from Pools in the same order, so the indexes match.
        for (std::size_t i = 0; i < Pools.size(); ++i) Pools[i]->ObjectToPool = fields[i].ObjectToPool;
    }
}
