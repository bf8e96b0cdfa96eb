#pragma once
// A spawn point in a level floor: creates one enemy of its record's kind when the floor asks.
#include "game/Common.h"
#include "game/combat/EnemyDatabase.h"

class EnemyMetadataHolder : public Behaviour {
public:
    COMPONENT_TYPE(EnemyMetadataHolder)

    EnemyMetadata data;
    AssetRef<EnemyDatabase> database;

    void Visit(Archive& a) override {
        a("data", data);
        a("database", database);
    }

    // A copy of a template from the database at this point, turned to a random yaw, as a child of this
    // object; null when there is no database or no template (the database has warned).
    GameObject* Spawn();
};
