/*
 * Adds amounts to the saved resource record; both public overloads reduce their argument to a
 * string id and meet in Receive(), which updates the record and saves at once.
 */
#include "game/sdk/InventoryManager.h"

#include "engine/core/Log.h"

REGISTER_COMPONENT(InventoryManager);

void InventoryManagerData::AddResource(const std::string& id, float value) {
    float& amount = resources[id];
    amount += value;
    // Spending more than is held leaves zero: 3 plus -5 gives -2, stored as 0.
    if (amount <= 0) amount = 0;
}

void InventoryManagerData::AddResource(const ResourceDefinitionSO& definition, float value) {
    AddResource(definition.resourceId, value);
}

void InventoryManager::ReceiveResource(ResourceID id, float value) { Receive(EnumToString(id), value); }

void InventoryManager::ReceiveResource(const ResourceDefinitionSO& definition, float value) {
    Receive(definition.resourceId, value);
}

void InventoryManager::Receive(const std::string& id, float value) {
    if (!data) {
        Log::Error(nameFileSave() + " error: no record to add " + id + " to (InitData has not run)");
        return;
    }
    data->AddResource(id, value);
    SaveData();
}
