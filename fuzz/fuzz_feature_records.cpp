// The saved feature records (MySingleton's JSON file in the data folder) of the battle pass, the weekly
// login and the resource inventory, loaded as their managers load them; what a manager saves must load
// back without being set aside.
#include "FuzzSupport.h"
#include "game/foundation/Singleton.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/WeeklyLoginRewardsManager.h"
#include "game/sdk/InventoryManager.h"

namespace {

// A manager with the record D and none of the real manager's behaviour.
template <class D> class Holder : public MySingleton<Holder<D>, D> {
public:
    explicit Holder(std::string name = {}) : name(std::move(name)) {}
    std::string nameFileSave() const override { return name; }
    void Init() override {}
    std::string name;
};

template <class D> void LoadAndSaveBack(const char* fileName, const std::uint8_t* data, std::size_t size) {
    const std::string file = std::string(fileName) + ".json";
    fuzz::WriteBytes(fuzz::DataDir() / file, data, size);
    auto* manager = engine::GameObject::Create(fileName)->AddComponent<Holder<D>>();
    manager->name = fileName;
    manager->InitData();
    if (!manager->data) fuzz::Fail(file + ": no record after loading");
    manager->SaveData();
    const int asideBefore = fuzz::CountFiles(file + ".corrupt");
    manager->LoadData();
    if (fuzz::CountFiles(file + ".corrupt") != asideBefore) fuzz::Fail(file + ": the saved record does not load back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    LoadAndSaveBack<BattlePassManagerSOData>("Battle_Pass_Manager_Data", data, size);
    LoadAndSaveBack<WeeklyLoginRewardsManagerData>("Weekly_Login_Rewards_Manager_Data", data, size);
    LoadAndSaveBack<InventoryManagerData>("Inventory_Manager_Data", data, size);
    return 0;
}
