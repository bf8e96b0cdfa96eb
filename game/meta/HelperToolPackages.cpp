// HelperTool's reward-package members: they work on the meta layer's packages and resource cells, so
// they are defined here rather than with the rest of HelperTool in foundation.
#include "game/foundation/HelperTool.h"
#include "game/meta/Package.h"
#include "game/meta/UIResourceItem.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>


void HelperTool::ReceiveAndShowRewardBasePackage(const std::vector<ItemPackage>& packages, const Vector3&) {
    // Entries are taken by value because the list is const and Receive is not a const method.
    for (ItemPackage package : packages) package.Receive();
}

void HelperTool::ShowRewardBasePackage(const std::vector<ItemPackage>&, bool, const std::function<void()>&, bool,
                                       bool, float) {}

void HelperTool::FillDataResourceItem(UIResourceItem* item, const ItemPackage* package, bool) {
    if (!item) return;
    // The reset precedes the null test, so a null package still resets the cell instead of leaving
    // the last item in it.
    item->ResetAllData();
    if (package) item->InitItemResource(package->type, package->quantity);
}

ItemPackage HelperTool::LoadItem(EItem type, int value) { return ItemPackage(type, value); }

std::optional<ItemPackage> HelperTool::LoadItemPackage(const std::string& strData, const std::string& strValue,
                                                       int _quantityBonus) {
    // A name that matches none of the cases below stays GOLD.
    EItem type = EItem::GOLD;
    if (strData == "BOOSTER_1")
        type = EItem::BOOSTER_1;
    else if (strData == "BOOSTER_2")
        type = EItem::BOOSTER_2;
    else if (strData == "BOOSTER_3")
        type = EItem::BOOSTER_3;
    else if (strData == "BOOSTER_4")
        type = EItem::BOOSTER_4;
    else if (strData == "FREE_HEART")
        type = EItem::HEART_INFI;

    // A decimal integer with optional surrounding white space and sign.
    constexpr std::string_view space = " \t\n\r\v\f";
    std::string_view text = strValue;
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    // std::from_chars takes a leading minus but no plus, so the plus is dropped. In "+-5" it is
    // kept, which makes the parse fail.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number of at least 1: "12a" stops before its end, "0" and "-3"
    // are too small, and a value beyond int sets the error code.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 1) return std::nullopt;
    // Added in 64 bits and then clamped, so 2147483647 with a bonus of 1 stays 2147483647 instead
    // of overflowing.
    const std::int64_t total = static_cast<std::int64_t>(value) + _quantityBonus;
    const std::int64_t clamped = std::min<std::int64_t>(std::numeric_limits<int>::max(), total);
    return LoadItem(type, static_cast<int>(std::max<std::int64_t>(std::numeric_limits<int>::min(), clamped)));
}
