#pragma once
// The enciphered preference store: secure_prefs.dat and its key secure_prefs.key in the data folder.
// It keeps casual editors out; it is not a place for secrets.
#include "engine/prefs/DurableStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// Layout of secure_prefs.dat (all integers little-endian):
//   header: magic (8) | nonce (24) | sealed entry count (4 + 16), the magic as associated data
//   entry:  name hash (32) | nonce (24) | sealed length (4) | sealed value
// A name hash is BLAKE2b keyed with a subkey of the master key; a sealed value is XChaCha20-Poly1305 of
// a type tag and the value, under another subkey, with the name hash as associated data.
namespace secure_prefs_format {
inline constexpr std::string_view kMagic{"SECPREF\x01", 8};
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kNameHashBytes = 32;
inline constexpr std::size_t kLengthBytes = 4;
inline constexpr std::size_t kHeaderBytes = kMagic.size() + kNonceBytes + kLengthBytes + kTagBytes;
inline constexpr std::size_t kEntryPrefixBytes = kNameHashBytes + kNonceBytes + kLengthBytes;
} // namespace secure_prefs_format

// One enciphered store over folder/secure_prefs.dat. Not thread-safe: the SecurePrefs facade serialises.
class SecurePrefsStore {
public:
    static constexpr const char* kFileName = "secure_prefs.dat";
    static constexpr const char* kKeyFileName = "secure_prefs.key";
    static constexpr std::size_t kKeyBytes = 32;

    // Opens folder/secure_prefs.dat with the key in `keyFile`, or in folder/secure_prefs.key, which is
    // made (owner-only) when absent and replaced when damaged (the old one moved aside). Null with
    // `error` when no key can be had: a given key file that is missing, unreadable or not 32 bytes, or
    // a default one that cannot be written. A data file that cannot be read, parsed or decrypted is
    // moved aside to secure_prefs.dat.corrupt (.corrupt.1, ... when taken) with a warning, and the store starts empty.
    static std::unique_ptr<SecurePrefsStore> Open(const std::filesystem::path& folder,
                                                  const std::optional<std::filesystem::path>& keyFile,
                                                  std::string* error = nullptr);
    // A store kept in memory only, under a throwaway key: Flush always fails.
    static std::unique_ptr<SecurePrefsStore> InMemory();

    ~SecurePrefsStore();
    SecurePrefsStore(const SecurePrefsStore&) = delete;
    SecurePrefsStore& operator=(const SecurePrefsStore&) = delete;

    // A key holds one typed value: reading it as another type gives the default.
    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetLong(std::string_view key, std::int64_t value);
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file durably when there are unsaved changes. False (and an error logged) on failure.
    bool Flush();

    bool IsDirty() const { return dirty; }
    const std::filesystem::path& FilePath() const { return file.Path(); }

private:
    using NameHash = std::array<unsigned char, secure_prefs_format::kNameHashBytes>;
    struct NameHashHasher {
        std::size_t operator()(const NameHash& h) const noexcept;
    };
    using Value = std::variant<std::int32_t, std::int64_t, std::string>;
    struct Entry {
        Value value;
        std::string record; // the entry as written in the file; empty until sealed
    };

    SecurePrefsStore() = default;
    NameHash HashName(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void Load();
    bool Decode(const std::string& bytes, std::string& why);
    void Seal(const NameHash& name, Entry& entry) const;
    std::string Serialize();

    DurableStore file; // no path for a store in memory
    std::array<unsigned char, 32> nameKey{};
    std::array<unsigned char, 32> valueKey{};
    std::unordered_map<NameHash, Entry, NameHashHasher> entries;
    bool dirty = false;
    bool reportedInMemory = false;
};

// The game's enciphered store: a static facade over one SecurePrefsStore. Used before Open, it opens the
// store in DataFolder::Path() with the default key file. SetInt, GetInt, SetString, GetString, HasKey,
// DeleteKey and DeleteAll come from StoreFacade.
class SecurePrefs : public StoreFacade<SecurePrefs, SecurePrefsStore> {
public:
    // Opens the store (flushing and replacing one already open). On failure `error` says why and the
    // facade serves a store in memory only, so callers do not crash while the app reports and exits.
    static bool Open(const std::filesystem::path& folder,
                     const std::optional<std::filesystem::path>& keyFile = std::nullopt,
                     std::string* error = nullptr);
    // Flushes pending changes, then forgets the store.
    static void Close();
    // Forgets the store without flushing.
    static void ResetForTests();

    static void SetLong(std::string_view key, std::int64_t value);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    static bool Flush();

    // Engine hooks: flush what is unsaved.
    static void OnPause();
    static void OnQuit();

private:
    friend StoreFacade<SecurePrefs, SecurePrefsStore>;
    static StoreSlot<SecurePrefsStore>& Slot();
};

} // namespace engine
