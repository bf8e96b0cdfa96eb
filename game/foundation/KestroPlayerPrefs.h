#pragma once
// The game's saved values: ints, longs, strings and floats (as text) go to the enciphered store and are
// flushed after every write; flags go to the plain store as 0 or 1 and are saved at its own times.
// While a purchase's grant is recorded, writes wait for the grant's own write and flags are noted in it.
#include <cstdint>
#include <string>
#include <string_view>

class KestroPlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);

    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static void SetLong(std::string_view key, std::int64_t value);

    // Whether the enciphered store holds the key (flags live elsewhere and are not seen).
    static bool HasKey(std::string_view key);

    // Any non-zero plain integer reads as true.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    // Saves the plain store now, for a paid flag that must outlive a kill.
    static void SaveFlags();

    // Stored as the shortest round-trip text with a point. A comma in stored text reads as a point;
    // text that is not a number reads as 0, with a warning.
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);
};
