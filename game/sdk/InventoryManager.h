#pragma once
// The resource inventory: one amount per resource id, saved as "Inventory_Manager_Data.json".
#include "game/Common.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/ManagerData.h"
#include "game/sdk/Resources.h"

#include <map>
#include <string>

// A template record; nothing uses it.
class ExampleManagerData : public ManagerData {
public:
    std::string nameItem;

    void Init() override { nameItem = "default"; }
    void Visit(Archive& a) override { a("name_Item", nameItem); }
};

class InventoryManagerData : public ManagerData {
public:
    std::map<std::string, float> resources;

    void Init() override { resources.clear(); }
    void Visit(Archive& a) override { a("resources", resources); }

    // Adds value to the id's amount (inserting it when absent); a total of 0 or less is stored as 0.
    void AddResource(const std::string& id, float value);
    void AddResource(const ResourceDefinitionSO& definition, float value);
};

class InventoryManager : public MySingleton<InventoryManager, InventoryManagerData> {
public:
    COMPONENT_TYPE(InventoryManager)

    std::string nameFileSave() const override { return "Inventory_Manager_Data"; }
    void Init() override {}

    // Adds to the amount under the value's name ("None", "Coin", "Gem") and saves the file.
    void ReceiveResource(ResourceID id, float value);
    // Adds to the amount under the definition's id and saves the file.
    void ReceiveResource(const ResourceDefinitionSO& definition, float value);

private:
    void Receive(const std::string& id, float value);
};
