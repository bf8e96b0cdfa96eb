#pragma once
// Item types and inventory entries shared by the whole game.
#include "game/Common.h"

#include <cstdint>
#include <limits>

enum class EItem : int {
    GOLD = 0,
    TICKET = 1,
    BOOSTER_1 = 2,
    BOOSTER_2 = 3,
    BOOSTER_3 = 4,
    BOOSTER_4 = 5,
    HEART_INFI = 6, // minutes of infinite hearts
    REMOVE_ADS = 7,
    MAX_ITEM = 8,
};

template <> struct engine::EnumNames<EItem> {
    static constexpr std::pair<EItem, const char*> table[] = {
        {EItem::GOLD, "GOLD"},           {EItem::TICKET, "TICKET"},         {EItem::BOOSTER_1, "BOOSTER_1"},
        {EItem::BOOSTER_2, "BOOSTER_2"}, {EItem::BOOSTER_3, "BOOSTER_3"},   {EItem::BOOSTER_4, "BOOSTER_4"},
        {EItem::HEART_INFI, "HEART_INFI"}, {EItem::REMOVE_ADS, "REMOVE_ADS"}, {EItem::MAX_ITEM, "MAX_ITEM"},
    };
};

inline bool IsBooster(EItem t) { return t >= EItem::BOOSTER_1 && t <= EItem::BOOSTER_4; }

// One inventory entry: what was earned and spent of an item type and subtype.
struct Item {
    EItem t = EItem::GOLD;
    int s = 0;
    std::int64_t te = 0; // total earned
    std::int64_t ts = 0; // total spent

    Item() = default;
    Item(EItem type, int subType, std::int64_t amount) : t(type), s(subType), te(amount), ts(0) {}

    // Saturate at the 64-bit limits: a saved record may hold any value.
    std::int64_t quantity() const { return Saturated(te, ts, true); }
    void Add(std::int64_t amount) { te = Saturated(te, amount, false); }
    void Spend(std::int64_t amount) { ts = Saturated(ts, amount, false); }
    bool IsValid() const { return te >= ts; }

    void Visit(Archive& a) {
        a("t", t);
        a("s", s);
        a("te", te);
        a("ts", ts);
    }

private:
    static std::int64_t Saturated(std::int64_t a, std::int64_t b, bool subtract) {
        std::int64_t r = 0;
        if (!(subtract ? __builtin_sub_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r))) return r;
        // Overflow goes the way of the exact result: toward b's sign for a sum, against it for a difference.
        const bool up = subtract ? b < 0 : b > 0;
        return up ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
};
