/*
 * Defines collectable resources and the manager that finds them by id, enum value or shown name.
 * Collecting goes from a definition to its strategy, which passes the amount to the
 * InventoryManager. A strategy is saved as its type name and created again from that name on
 * reading. The manager builds its two lookup maps on first use and drops them whenever its list is
 * read again.
 */
#include "game/sdk/Resources.h"

#include "engine/core/Log.h"
#include "game/sdk/InventoryManager.h"
#include "platform/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <charconv>

REGISTER_DATA_ASSET(ResourceDefinitionSO);
REGISTER_DATA_ASSET(ResourceManagerSO);

namespace {

// The key's text, else the fallback, else the key.
std::string Translate(const std::string& key, const std::string& fallback) {
    std::string text;
    // An empty translation counts as missing. For the id "gem" without a translation or a display
    // name, the shown name is the key "gem_name".
    if (platform::Localization::TryGet(key, text) && !text.empty()) return text;
    return fallback.empty() ? key : fallback;
}

void AddToInventory(ResourceDefinitionSO& owner, float amount, const char* where) {
    InventoryManager* inventory = InventoryManager::Instance();
    // Without an inventory the amount is not credited anywhere; only the warning remains.
    if (!inventory) {
        Log::Warning(owner.ID() + ": no resource inventory to collect into");
        return;
    }
    inventory->ReceiveResource(owner, amount);
    Log::Info(fmt::format("Added {} Gold to {}", FormatFloat(amount), where));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char is required because toupper is undefined for negative
               // values other than EOF. Folding works byte by byte, so a multi-byte character is
               // not folded as a whole.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

// The names compared here are the ones written to saved assets. A new strategy needs a branch
// here, and renaming one makes existing assets fail to read.
std::unique_ptr<CollectStrategy> CollectStrategy::Create(std::string_view typeName) {
    if (typeName == CurrencyCollect::kTypeName) return std::make_unique<CurrencyCollect>();
    if (typeName == InventoryCollect::kTypeName) return std::make_unique<InventoryCollect>();
    return nullptr;
}

// Both strategies credit the same inventory and differ only in the destination named in the log.
void CurrencyCollect::Collect(ResourceDefinitionSO& owner, float amount) { AddToInventory(owner, amount, "Wallet"); }

void InventoryCollect::Collect(ResourceDefinitionSO& owner, float amount) {
    AddToInventory(owner, amount, "Inventory");
}

void ResourceDefinitionSO::Visit(Archive& a) {
    a("icon", icon);
    a("resourceId", resourceId);
    a("displayName", displayName);
    a("description", description);
    // The name goes through a local string, so one call serves both directions: on writing it
    // carries the current strategy out, on reading it is overwritten with the stored name.
    std::string strategy = collectStrategy ? collectStrategy->TypeName() : "";
    a("collectStrategy", strategy);
    // Writing ends here, and so does a failed read, which leaves the current strategy untouched.
    if (!a.IsReading() || a.Failed()) return;
    if (strategy.empty()) {
        collectStrategy.reset();
    } else if (auto made = CollectStrategy::Create(strategy)) {
        collectStrategy = std::move(made);
    } else {
        // An unknown name fails the read instead of silently leaving a resource that cannot be
        // collected. The previous strategy is kept.
        a.Fail("\"" + strategy + "\" is not a collect strategy (CurrencyCollect, InventoryCollect)");
    }
}

std::string ResourceDefinitionSO::DisplayName() const { return Translate(resourceId + "_name", displayName); }

std::string ResourceDefinitionSO::Description() const { return Translate(resourceId + "_desc", description); }

void ResourceDefinitionSO::ExecuteCollect(float amount) {
    if (!collectStrategy) {
        Log::Warning(resourceId + " has no collect strategy!");
        return;
    }
    collectStrategy->Collect(*this, amount);
}

// Accepts an enum name or a whole decimal number. The number is not compared with the named
// values, so the result may be a ResourceID without a name.
std::optional<ResourceID> ParseResourceID(std::string_view text) {
    if (auto named = EnumFromString<ResourceID>(text)) return named;
    std::string_view digits = text;
    // from_chars does not accept a leading plus, so one is removed by hand: "+5" gives 5, while
    // "++5" and "+" are refused.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    int number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Requiring the end of the text refuses trailing characters such as "12a". A number too large
    // for int is reported through ec and refused too.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<ResourceID>(number);
}

void ResourceManagerSO::Visit(Archive& a) {
    a("resources", resources);
    if (a.IsReading()) {
        // The maps hold plain pointers to definitions from the old list, so they are dropped and
        // the next lookup builds them again.
        _idCache.reset();
        _enumCache.reset();
    }
}

std::vector<ResourceDefinitionSO*> ResourceManagerSO::Resources() const {
    std::vector<ResourceDefinitionSO*> out;
    for (const auto& ref : resources)
        if (ResourceDefinitionSO* definition = ref.get()) out.push_back(definition);
    return out;
}

// Builds both maps together. emplace keeps the first definition of a repeated id, whereas the
// assignment into the enum map keeps the last one that gives the same value.
void ResourceManagerSO::Initialize() {
    const std::vector<ResourceDefinitionSO*> all = Resources();
    _idCache.emplace();
    for (ResourceDefinitionSO* definition : all)
        if (!_idCache->emplace(definition->resourceId, definition).second)
            Log::Error(key() + ": two resources have the id \"" + definition->resourceId + "\"; the first is kept");
    _enumCache.emplace();
    for (ResourceDefinitionSO* definition : all) {
        std::string compact = definition->resourceId;
        // Enum names cannot contain spaces, so "Gold Coin" is looked up as "GoldCoin". An id that
        // does not parse gets no enum entry but can still be found by its text.
        std::erase(compact, ' ');
        if (auto id = ParseResourceID(compact)) (*_enumCache)[*id] = definition;
    }
}

// A null result means that no listed resource has this id. An empty map still counts as built, so
// misses do not trigger a rebuild.
ResourceDefinitionSO* ResourceManagerSO::GetResource(ResourceID id) {
    if (!_enumCache) Initialize();
    auto it = _enumCache->find(id);
    return it == _enumCache->end() ? nullptr : it->second;
}

ResourceDefinitionSO* ResourceManagerSO::GetResource(const std::string& resourceId) {
    if (!_idCache) Initialize();
    auto it = _idCache->find(resourceId);
    return it == _idCache->end() ? nullptr : it->second;
}

// Compares with the translated name, so the match depends on the current language. Nothing is
// cached, each call walks the list, and the first match wins.
ResourceDefinitionSO* ResourceManagerSO::GetResourceByDisplayName(const std::string& name) const {
    for (ResourceDefinitionSO* definition : Resources())
        if (EqualsIgnoreCase(definition->DisplayName(), name)) return definition;
    return nullptr;
}

bool ResourceManagerSO::Contains(const ResourceDefinitionSO* definition) const {
    if (!definition) return false;
    const auto all = Resources();
    // Compares addresses, so a different definition object with the same resourceId does not count
    // as contained.
    return std::find(all.begin(), all.end(), definition) != all.end();
}

std::string ResourceManagerSO::GetEnumFilePath() const {
    return Catalog::Root().string() + "/Scripts/Generated/ResourceID.cs";
}
