#pragma once
// Text by key from content/localization/<language>.json: one JSON object of key to text, loaded on first
// use of a language. A missing or unreadable file gives an empty table and one warning.
//
// English.json keys: item names "item_coin", "item_gem", "item_booster", "item_heart", "item_weapon";
// labels "ui_play", "ui_settings", "ui_level" ("Level {0}"), "ui_victory", "ui_defeat", "ui_claim".
#include <filesystem>
#include <string>

namespace platform {

class Localization {
public:
    static constexpr const char* kDefaultLanguage = "English";

    static const std::string& CurrentLanguage();
    // Switches the table (loaded on first use).
    static void SetLanguage(const std::string& language);

    // The text of `key`; `fallback` when the table has no such key.
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static bool TryGet(const std::string& key, std::string& text);
    static bool HasKey(const std::string& key);

    // The folder of the tables: content/localization by default.
    static std::filesystem::path Folder();
    static void SetFolder(const std::filesystem::path& folder);

    // Back to English, the default folder and no table loaded (static reset).
    static void Reset();
};

} // namespace platform
