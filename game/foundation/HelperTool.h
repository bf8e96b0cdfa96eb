#pragma once
// Small static services: pooled spawning over ObjectPooler, Unix time, countdown texts, JSON records and
// a few generic helpers.
#include "engine/content/JsonFile.h"
#include "game/Common.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/ObjectPooler.h"

#include "engine/input/Screen.h"

#include <algorithm>
#include <functional>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

enum class EItem : int;
class ItemPackage;
class UIResourceItem;

class HelperTool {
public:
    static inline const std::string eventStr = "Remaining: ";
    static inline const std::string resetStr = "Reset after: ";

    enum class ScreenRatioType {
        Ratio_4_3 = 0,
        Ratio_16_9 = 1,
        Ratio_18_9 = 2,
        TallerThan_18_9_SameWidth = 3,
        Ratio_5_3 = 4,
        Ratio_3_2 = 5,
        Ratio_16_10 = 6,
        Other = 7,
    };

    // ---- pooled spawning; without an enabled ObjectPooler these log and answer null

    // Out of the pool at the given world pose; under `parentTransform` (world pose kept) when given, and
    // active. The T on the copy, or null.
    template <class T>
    static T* Spawn(Transform* transToSpawn, const Vector3& position, const Quaternion& rotation,
                    Transform* parentTransform = nullptr) {
        GameObject* go = SpawnFromPool(transToSpawn ? transToSpawn->gameObject() : nullptr, position, rotation);
        if (!go) return nullptr;
        if (parentTransform) go->transform()->SetParent(parentTransform, true);
        go->SetActive(true);
        return go->GetComponent<T>();
    }
    // Always re-parented under `parentTransform` (null: the scene root), world pose kept.
    template <class T>
    static T* Spawn(GameObject* transToSpawn, const Vector3& position, const Quaternion& rotation,
                    Transform* parentTransform = nullptr) {
        GameObject* go = SpawnFromPool(transToSpawn, position, rotation);
        if (!go) return nullptr;
        go->transform()->SetParent(parentTransform, true);
        return go->GetComponent<T>();
    }
    static GameObject* Spawn(Transform* transToSpawn, const Vector3& position, const Quaternion& rotation,
                             Transform* parentTransform = nullptr);
    // Back to the pool; nothing without an object or a pooler.
    static void Despawn(GameObject* _obj);

    // ---- Unix seconds (whole seconds, truncated toward zero)

    // `value` taken to UTC first (a value not marked UTC is local time).
    static std::int64_t ToUnixTimestamp(const DateTime& value);
    static std::int64_t UnixTimestamp(const DateTime& ignored);
    // No time-zone conversion.
    static std::int64_t ToUnixTimestampNormal(const DateTime& value);
    static DateTime ParseUnixTimestampNormal(std::int64_t timestamp); // UTC
    static DateTime ParseUnixTimestamp(std::int64_t timestamp);       // UTC
    static DateTime ParseUnixTimestampLocal(std::int64_t timestamp);  // local
    // UTC minus `timezone` hours.
    static DateTime ParseUnixTimestampUTC(std::int64_t timestamp, float timezone);

    // ---- countdown texts; a negative span reads "00:00" (or "00m:00s")

    static std::string TimeToString_HMS(TimeSpan t);
    static std::string TimeToString_HMS_TWO(TimeSpan t, bool check = true);
    static std::string TimeEventToString_HMS_TWO_NEW(TimeSpan t, bool check = true);
    static std::string TimeEventToString_HMS_TWO(TimeSpan t, bool check = true);
    static std::string TimeEventToString_HMS_TWO_RESET(TimeSpan t, bool check = true);
    static std::string TimeEventToString_HMS_THREE_NEW(TimeSpan t, bool check = true);
    // Clock style, two digits a part: "01:05:09" from an hour on, else "05:09".
    static std::string TimeToString(TimeSpan ts);
    // "01:05" (hours, minutes) from an hour on, else minutes and seconds.
    static std::string TimeToShortString(TimeSpan ts);
    // Empty for a negative count; hours and minutes above one hour, else minutes and seconds.
    static std::string ConvertTimer(int second);

    // ---- JSON records (types with Visit(Archive&))

    // False, with `out` untouched and the reason in `error`, for text that is not JSON or does not fit T.
    template <class T> static bool TryJsonToObject(const std::string& value, T& out, std::string* error = nullptr) {
        nlohmann::ordered_json json;
        std::string why;
        if (!engine::ParseJsonText(value, "JSON text", json, &why)) {
            why = "not valid JSON (" + why + ")";
        } else {
            T record{};
            try {
                if (RecordFromJson(json, record, &why)) {
                    out = std::move(record);
                    return true;
                }
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (error) *error = why;
        return false;
    }
    // A default T (and a logged warning) for text that does not read as a T.
    template <class T> static T JsonToObject(const std::string& value) {
        T record{};
        std::string error;
        if (!TryJsonToObject(value, record, &error)) {
            LogJsonFailure(TypeLabel<T>(), error);
            return T{};
        }
        return record;
    }
    // Compact JSON.
    template <class T> static std::string ObjectToJson(const T& classT) { return RecordToJson(classT).dump(); }

    // ---- generic helpers

    // `input` names a declared member of T (exact case) or is the number of one.
    template <class T> static bool IsEnum(const std::string& input) {
        return ext_detail::ParseEnum<T>(input, false, true).has_value();
    }
    // The member named (case ignored unless asked) or numbered by `value`; T's zero value, with a logged
    // warning, when it is neither.
    template <class T> static T ToEnum(const std::string& value, bool ignoreCase = true) {
        if (auto v = ext_detail::ParseEnum<T>(value, ignoreCase, false)) return *v;
        LogEnumFailure(TypeLabel<T>(), value);
        return T{};
    }
    // `defaultValue` for an empty or unreadable text (case ignored).
    template <class T> static T ToEnum(const std::string& value, T defaultValue) {
        if (value.empty()) return defaultValue;
        return ext_detail::ParseEnum<T>(value, true, false).value_or(defaultValue);
    }
    // The largest member value plus one.
    template <class T> static int GetMaxEnum() {
        static_assert(HasEnumNames<T>::value, "GetMaxEnum needs the enumeration's EnumNames");
        long long best = 0;
        bool any = false;
        for (const auto& [v, n] : EnumNames<T>::table) {
            long long x = static_cast<long long>(static_cast<std::underlying_type_t<T>>(v));
            if (!any || x > best) best = x;
            any = true;
        }
        return static_cast<int>(best + 1);
    }
    template <class T> static bool IsNullOrEmpty(const std::vector<T>* listT) { return !listT || listT->empty(); }
    template <class T> static bool IsNullOrEmpty(const std::vector<T>& listT) { return listT.empty(); }

    template <class T> class WeightedRandomBag {
    public:
        struct Entry {
            float accumulatedWeight = 0; // this entry's own weight
            T item{};
        };
        void AddEntry(T item, float weight) {
            accumulatedWeight += weight;
            entries.push_back(Entry{weight, std::move(item)});
        }
        T GetRandom() const { return Pick(Random::value() * accumulatedWeight); }
        // The entry `r` falls in, walking the weights in order; T's default value past the end.
        T Pick(float r) const {
            for (const Entry& e : entries) {
                if (r < e.accumulatedWeight) return e.item;
                r -= e.accumulatedWeight;
            }
            return T{};
        }
        float TotalWeight() const { return accumulatedWeight; }

    private:
        std::vector<Entry> entries;
        float accumulatedWeight = 0;
    };

    // A weighted pick over (item, weight) pairs in the container's order.
    template <class Weights> static auto From(const Weights& spawnRate) {
        using Item = std::remove_cv_t<typename Weights::value_type::first_type>;
        WeightedRandomBag<Item> bag;
        for (const auto& [item, weight] : spawnRate) bag.AddEntry(item, weight);
        return bag.GetRandom();
    }
    template <class Weights> static auto GetRandomByPercent(const Weights& dicPercent) { return From(dicPercent); }

    // The elements listed in `priorityList` first, by their first place there (ties keep input order),
    // then the rest in input order.
    static std::vector<int> SortListWithPriority(const std::vector<int>& originalList,
                                                 const std::vector<int>& priorityList);
    // "{atk:10}{def:5}" as {atk: 10, def: 5}. A piece without a value or a repeated key is logged and
    // skipped.
    static std::map<std::string, std::string> GetSubStats(const std::string& str);
    static ScreenRatioType GetScreenRatioType();

    // A store product's price as the store shows it.
    struct ProductPrice {
        std::string localizedPriceString;
        double localizedPrice = 0;
    };
    // The price before a sale of `salePercent` percent, written like the store's text; "?" without one.
    static std::string GetFakePrice(const ProductPrice* metadata, float salePercent);

    // ---- reward packages (see game/meta/Package.h)

    // Receive() on each package in order; nothing is shown and the position is not used.
    static void ReceiveAndShowRewardBasePackage(const std::vector<ItemPackage>& packages,
                                                const Vector3& coinFlyPos = Vector3());
    // Shows nothing.
    static void ShowRewardBasePackage(const std::vector<ItemPackage>& packages, bool isShowAnim = false,
                                      const std::function<void()>& actionClosePopup = nullptr,
                                      bool _mainThreadIgnoreTimeScale = false, bool _sequentially = false,
                                      float _timeSequentially = 0);
    // Clears the cell, then shows the package's type and quantity when there is one.
    static void FillDataResourceItem(UIResourceItem* item, const ItemPackage* package,
                                     bool isShowStatusNative = false);
    static ItemPackage LoadItem(EItem type, int value);
    // "GOLD", "BOOSTER_1".."BOOSTER_4", "FREE_HEART" (any other name is gold); nothing when the value is
    // not a decimal number of at least 1. The bonus is added after that test.
    static std::optional<ItemPackage> LoadItemPackage(const std::string& strData, const std::string& strValue,
                                                      int _quantityBonus = 0);

private:
    static GameObject* SpawnFromPool(GameObject* prefab, const Vector3& position, const Quaternion& rotation);
    static void LogJsonFailure(const char* type, const std::string& error);
    static void LogEnumFailure(const char* type, const std::string& value);
};

template <> struct engine::EnumNames<HelperTool::ScreenRatioType> {
    using R = HelperTool::ScreenRatioType;
    static constexpr std::pair<R, const char*> table[] = {
        {R::Ratio_4_3, "Ratio_4_3"},   {R::Ratio_16_9, "Ratio_16_9"},
        {R::Ratio_18_9, "Ratio_18_9"}, {R::TallerThan_18_9_SameWidth, "TallerThan_18_9_SameWidth"},
        {R::Ratio_5_3, "Ratio_5_3"},   {R::Ratio_3_2, "Ratio_3_2"},
        {R::Ratio_16_10, "Ratio_16_10"}, {R::Other, "Other"}};
};
