#pragma once
// Reward packages: one grant (an item type and a count) and ordered lists of them.
#include "game/Common.h"
#include "game/foundation/Item.h"

#include <memory>
#include <string>
#include <vector>

class BasePackage {
public:
    virtual ~BasePackage() = default;
    virtual void Receive() = 0;
    virtual void Receive(int quantityBonus) = 0;
    // This package viewed as a T, or one empty entry when it is not one.
    template <class T> std::vector<T> GetRandomizedPackages() const {
        if (const T* self = dynamic_cast<const T*>(this)) return {*self};
        return {T()};
    }
    virtual std::unique_ptr<BasePackage> GeneratePackage() const = 0;
};

class ItemPackage : public BasePackage {
public:
    EItem type = EItem::GOLD;
    int quantity = 0; // minutes for HEART_INFI

    ItemPackage() = default;
    ItemPackage(EItem t, int q) : type(t), quantity(q) {}

    void Receive() override;
    void Receive(int quantityBonus) override;
    std::unique_ptr<BasePackage> GeneratePackage() const override;
    ItemPackage Copy() const { return *this; }
    void AddQuantity(int quantityBonus) { quantity += quantityBonus; }

    void Visit(Archive& a) {
        a("type", type);
        a("quantity", quantity);
    }
};

class Package {
public:
    std::vector<ItemPackage> packageItem;

    std::vector<ItemPackage> GetAvaiablePackages() const;
    std::vector<ItemPackage> GetPackRewardsBooster() const;  // BOOSTER_1..BOOSTER_4
    std::vector<ItemPackage> GetPackRewardsCurrency() const; // GOLD and HEART_INFI
    std::vector<ItemPackage> GetAvaiablePackagesMulti(int multi) const;
    void AddItemToPack(EItem type, int quantity);
    void AddPackage(const ItemPackage& item);
    void Receive();
    void Receive(int quantityBonus);
    bool IsEmpty() const { return false; }
    std::string LogToString() const { return {}; }

    void Visit(Archive& a) { a("packageItem", packageItem); }
};
