#pragma once
// Resource definitions with pluggable collect strategies, and the registry that looks them up.
#include "engine/content/Content.h"
#include "engine/render/Texture.h"
#include "game/Common.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ResourceID : int {
    None = 0,
    Coin = 1,
    Gem = 2,
};

template <> struct engine::EnumNames<ResourceID> {
    static constexpr std::pair<ResourceID, const char*> table[] = {
        {ResourceID::None, "None"}, {ResourceID::Coin, "Coin"}, {ResourceID::Gem, "Gem"}};
};

class ResourceDefinitionSO;

// What granting an amount of a resource does.
class CollectStrategy {
public:
    virtual ~CollectStrategy() = default;
    // The name documents use for this strategy.
    virtual const char* TypeName() const = 0;
    virtual void Collect(ResourceDefinitionSO& owner, float amount) = 0;

    // A strategy by its type name; null for an unknown name.
    static std::unique_ptr<CollectStrategy> Create(std::string_view typeName);
};

// Adds to the resource inventory as a wallet.
class CurrencyCollect : public CollectStrategy {
public:
    static constexpr const char* kTypeName = "CurrencyCollect";
    const char* TypeName() const override { return kTypeName; }
    void Collect(ResourceDefinitionSO& owner, float amount) override;
};

// Adds to the resource inventory as an item.
class InventoryCollect : public CollectStrategy {
public:
    static constexpr const char* kTypeName = "InventoryCollect";
    const char* TypeName() const override { return kTypeName; }
    void Collect(ResourceDefinitionSO& owner, float amount) override;
};

// One resource. Its document names its strategy by type name:
//   {"resourceId": "Coin", "displayName": "Coin", "collectStrategy": "CurrencyCollect"}
// ("" or absent: no strategy).
class ResourceDefinitionSO : public DataAsset {
public:
    DATA_ASSET_TYPE(ResourceDefinitionSO)

    AssetRef<Sprite> icon;
    std::string resourceId;
    std::string displayName;
    std::string description;
    std::unique_ptr<CollectStrategy> collectStrategy; // may be null

    void Visit(Archive& a) override;

    const std::string& ID() const { return resourceId; }
    Sprite* Icon() const { return icon.get(); }
    // Localized text of resourceId + "_name", else displayName, else the key itself.
    std::string DisplayName() const;
    // Localized text of resourceId + "_desc", else description, else the key itself.
    std::string Description() const;
    // Runs the strategy; without one, warns and grants nothing.
    void ExecuteCollect(float amount);
};

// The registry of resource definitions, with lookups by id, enumeration value and display name.
class ResourceManagerSO : public DataAsset {
public:
    DATA_ASSET_TYPE(ResourceManagerSO)

    std::vector<AssetRef<ResourceDefinitionSO>> resources;

    void Visit(Archive& a) override;

    // The definitions that load, in list order.
    std::vector<ResourceDefinitionSO*> Resources() const;
    // Rebuilds both lookup caches.
    void Initialize();
    ResourceDefinitionSO* GetResource(ResourceID id);
    ResourceDefinitionSO* GetResource(const std::string& resourceId);
    // The first definition whose DisplayName() matches, ignoring letter case.
    ResourceDefinitionSO* GetResourceByDisplayName(const std::string& name) const;
    bool Contains(const ResourceDefinitionSO* definition) const;
    std::string GetEnumFilePath() const;
    // Editor tools; nothing to do at run time.
    void FindAllResources() {}
    void GenerateEnum() {}

private:
    std::optional<std::map<std::string, ResourceDefinitionSO*>> _idCache;
    std::optional<std::map<ResourceID, ResourceDefinitionSO*>> _enumCache;
};

// resourceId without spaces as a ResourceID: its exact name or its number.
std::optional<ResourceID> ParseResourceID(std::string_view text);
