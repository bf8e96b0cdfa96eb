/*
 * Resolves the record to a template through the database and instantiates it under this object.
 */
#include "game/combat/EnemyMetadataHolder.h"

REGISTER_COMPONENT(EnemyMetadataHolder);

GameObject* EnemyMetadataHolder::Spawn() {
    EnemyDatabase* db = database.get();
    if (!db) {
        Log::Warning("[EnemyMetadataHolder] " + gameObject()->name() + " has no enemy database");
        return nullptr;
    }
    AssetRef<GameObject> prefab = db->GetEnemyPrf(data);
    if (prefab.empty()) return nullptr;
    // Drawn only once a template is found, so a failed lookup uses no random yaw.
    const Quaternion yaw = Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0);
    return Instantiate(prefab, transform()->position(), yaw, transform());
}
