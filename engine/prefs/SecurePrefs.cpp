/*
 * Keeps typed values in an encrypted file, each found by a keyed hash of its name, behind a static
 * facade over one shared store. Open obtains a master key, derives one subkey for hashing names
 * and one for sealing values, and then Load has Decode check and decrypt the records. Setters and
 * deletes change the map and mark it dirty; Flush writes the file, for which Serialize seals again
 * just the entries whose record was cleared. Seal and Decode must agree on the byte layout. When
 * opening fails, the facade falls back to an in-memory store whose Flush fails.
 */
#include "engine/prefs/SecurePrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"

#include <cstring>
#include <fmt/format.h>
#include <sodium.h>

namespace engine {
namespace fs = std::filesystem;
namespace format = secure_prefs_format;

namespace {

using Key = std::array<unsigned char, SecurePrefsStore::kKeyBytes>;

// These sizes fix the buffers handed to libsodium, which takes no length for nonces and cipher
// keys; a mismatch would make it read or write outside them.
static_assert(format::kNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(format::kTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(SecurePrefsStore::kKeyBytes == crypto_kdf_KEYBYTES);
static_assert(SecurePrefsStore::kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// The context is eight characters plus the literal's terminating zero. It and the subkey ids feed
// the key derivation, so changing one of them yields other keys and existing files no longer
// decrypt.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "SecPrefs";
constexpr std::uint64_t kNameSubkeyId = 1;
constexpr std::uint64_t kValueSubkeyId = 2;

// Written as the first byte of each sealed value, so the numbers are part of the file format and
// must not be reassigned.
enum class Tag : unsigned char { Int = 1, Long = 2, String = 3 };

// The static runs sodium_init once, even with several threads calling. The test is >= 0 because
// libsodium returns 1 when it was already initialised.
bool EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Returning nullptr_t lets Open write `return Fail(...)` and yield an empty unique_ptr. A null
// `error` drops the text.
std::nullptr_t Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// Least significant byte first whatever the machine's own order: 0x0102 in 4 bytes becomes 02 01
// 00 00. `bytes` is at most 8.
void AppendLittleEndian(std::string& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t ReadLittleEndian(const char* in, std::size_t bytes) {
    std::uint64_t value = 0;
    // The cast to unsigned char matters where char is signed: byte 0x80 would otherwise widen to a
    // negative number and set all the higher bits.
    for (std::size_t i = 0; i < bytes; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

// Seals `plain` behind a fresh nonce; appends nonce | ciphertext to `out`.
void SealInto(std::string& out, std::string_view plain, std::string_view associated, const Key& key,
              bool withLength) {
    unsigned char nonce[format::kNonceBytes];
    // A nonce must not repeat under one key. XChaCha20's 24 bytes are long enough to be picked at
    // random, so no counter has to be stored.
    randombytes_buf(nonce, sizeof nonce);
    out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
    const std::size_t sealedLength = plain.size() + format::kTagBytes;
    if (withLength) AppendLittleEndian(out, sealedLength, format::kLengthBytes);
    // Kept as an offset, because the resize may move the buffer and leave an earlier pointer
    // dangling.
    const std::size_t at = out.size();
    out.resize(at + sealedLength);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(Bytes(out) + at, &written, Bytes(plain), plain.size(),
                                               Bytes(associated), associated.size(), nullptr, nonce,
                                               key.data());
}

bool OpenSealed(std::string& plain, const char* nonce, std::string_view sealed, std::string_view associated,
                const Key& key) {
    // Input shorter than a tag is refused first, since the subtraction below would wrap to a huge
    // size.
    if (sealed.size() < format::kTagBytes) return false;
    plain.resize(sealed.size() - format::kTagBytes);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            Bytes(plain), &length, nullptr, Bytes(sealed), sealed.size(), Bytes(associated),
            associated.size(), reinterpret_cast<const unsigned char*>(nonce), key.data()) != 0)
        return false;
    plain.resize(length);
    return true;
}

// The file must hold the raw key bytes and nothing else: a 32-byte key followed by a newline is 33
// bytes and is refused. The temporary copy is wiped whether or not the size is right.
bool ReadKey(const fs::path& path, Key& key, std::string& why) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, &why)) return false;
    const bool sized = bytes.size() == key.size();
    if (sized)
        std::memcpy(key.data(), bytes.data(), key.size());
    else
        why = fmt::format("{} holds {} bytes; a key is {} bytes", path.string(), bytes.size(), key.size());
    sodium_memzero(bytes.data(), bytes.size());
    return sized;
}

// Succeeds only once the key is on disk, so Open does not go on to seal data under a key that was
// never stored. Mode 0600 limits the file to its owner.
bool MakeKey(const fs::path& path, Key& key, std::string& why) {
    crypto_kdf_keygen(key.data());
    return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(key.data()), key.size()),
                           &why, 0600);
}

} // namespace

std::size_t SecurePrefsStore::NameHashHasher::operator()(const NameHash& h) const noexcept {
    std::size_t value = 0;
    std::memcpy(&value, h.data(), sizeof value); // the hash is uniform already
    return value;
}

// A key file named by the caller must be usable as it is and is never created or replaced here.
// Without one, the key sits beside the store and is made when missing or renewed when damaged.
// Failure returns null with the reason in `error`.
std::unique_ptr<SecurePrefsStore>
SecurePrefsStore::Open(const fs::path& folder, const std::optional<fs::path>& keyFile, std::string* error) {
    if (!EnsureSodium()) return Fail(error, "[SecurePrefs] libsodium could not be initialised");
    std::error_code ec;
    fs::create_directories(folder, ec);

    Key master{};
    std::string why;
    if (keyFile) {
        if (!ReadKey(*keyFile, master, why))
            return Fail(error, fmt::format("[SecurePrefs] unusable key file: {}", why));
    } else {
        const fs::path keyPath = folder / kKeyFileName;
        RemoveStaleTempFiles(keyPath);
        // symlink_status does not follow links, so a dangling link counts as present and is not
        // taken for a missing key. A failed status query is not `not_found` either, so ReadKey
        // then decides.
        if (fs::symlink_status(keyPath, ec).type() == fs::file_type::not_found) {
            if (!MakeKey(keyPath, master, why))
                return Fail(error, fmt::format("[SecurePrefs] cannot create the key file: {}", why));
        } else if (!ReadKey(keyPath, master, why)) {
            std::string moveWhy;
            const fs::path aside = SetAsideDamaged(keyPath, &moveWhy);
            // An empty path means the move failed. Open then gives up instead of overwriting the
            // old key, without which the values sealed under it cannot be read.
            if (aside.empty())
                return Fail(error,
                            fmt::format("[SecurePrefs] damaged key file ({}) cannot be moved aside: {}", why,
                                        moveWhy));
            Log::Warning(
                fmt::format("[SecurePrefs] key file {} is damaged ({}); moved aside to {}, making a new key",
                            keyPath.string(), why, aside.string()));
            // A store file sealed under the old key now fails Decode's header check, so Load
            // reports it as damaged and the store starts empty.
            if (!MakeKey(keyPath, master, why))
                return Fail(error, fmt::format("[SecurePrefs] cannot create the key file: {}", why));
        }
    }

    std::unique_ptr<SecurePrefsStore> store(new SecurePrefsStore());
    store->file = DurableStore(folder / kFileName, 0600);
    // Separate subkeys keep name hashing and value sealing independent. The master key is wiped
    // once both are derived, as nothing later needs it.
    crypto_kdf_derive_from_key(store->nameKey.data(), store->nameKey.size(), kNameSubkeyId, kKdfContext,
                               master.data());
    crypto_kdf_derive_from_key(store->valueKey.data(), store->valueKey.size(), kValueSubkeyId, kKdfContext,
                               master.data());
    sodium_memzero(master.data(), master.size());
    // Comes last, since Decode needs valueKey and the file path.
    store->Load();
    return store;
}

// Random keys let the same code run without a key file and vanish with the object. `file` keeps
// its empty path, by which Flush recognises this kind of store.
std::unique_ptr<SecurePrefsStore> SecurePrefsStore::InMemory() {
    EnsureSodium();
    std::unique_ptr<SecurePrefsStore> store(new SecurePrefsStore());
    randombytes_buf(store->nameKey.data(), store->nameKey.size());
    randombytes_buf(store->valueKey.data(), store->valueKey.size());
    return store;
}

// sodium_memzero is not optimised away, as a plain memset on a dying object could be.
SecurePrefsStore::~SecurePrefsStore() {
    sodium_memzero(nameKey.data(), nameKey.size());
    sodium_memzero(valueKey.data(), valueKey.size());
}

// A keyed hash gives the same result for the same name, so lookups work while the map and the file
// hold no readable names. Without nameKey, a guessed name cannot be checked against the file.
SecurePrefsStore::NameHash SecurePrefsStore::HashName(std::string_view key) const {
    NameHash hash;
    crypto_generichash(hash.data(), hash.size(), Bytes(key), key.size(), nameKey.data(), nameKey.size());
    return hash;
}

void SecurePrefsStore::Load() {
    std::string why, moveError;
    const auto loaded =
        file.Load([this](const std::string& bytes, std::string& reason) { return Decode(bytes, reason); },
                  &why, &moveError);
    if (loaded != DurableStore::Loaded::MovedAside && loaded != DurableStore::Loaded::DamagedInPlace) return;
    // Decode adds to `entries` as it goes, so a failure at a later record leaves earlier ones
    // behind; clearing makes loading all or nothing.
    entries.clear();
    Log::Warning("[SecurePrefs] " + file.DamageWarning("cannot be used", why, moveError));
}

// Layout: magic, nonce, sealed count, then for each record the name hash, nonce, sealed length and
// sealed value. On failure `why` holds the reason and `entries` may be partly filled.
bool SecurePrefsStore::Decode(const std::string& bytes, std::string& why) {
    const std::string_view magic = format::kMagic;
    // The size check comes first so that the fixed-position header reads below stay inside the
    // buffer.
    if (bytes.size() < format::kHeaderBytes || std::string_view(bytes).substr(0, magic.size()) != magic) {
        why = "not an enciphered preference file";
        return false;
    }
    const Key& key = valueKey;
    std::string plain;
    const char* nonce = bytes.data() + magic.size();
    const std::string_view sealedCount(nonce + format::kNonceBytes, format::kLengthBytes + format::kTagBytes);
    // The magic is authenticated along with the count. A wrong key is caught here, before a single
    // record is looked at.
    if (!OpenSealed(plain, nonce, sealedCount, magic, key) || plain.size() != format::kLengthBytes) {
        why = "it does not decrypt with this key (another key, or a damaged header)";
        return false;
    }
    const std::uint64_t count = ReadLittleEndian(plain.data(), format::kLengthBytes);

    std::size_t at = format::kHeaderBytes;
    for (std::uint64_t i = 0; i < count; ++i) {
        // `at` never passes the end: it starts at the checked header size and grows only by
        // records found to fit. The subtraction therefore cannot wrap.
        if (bytes.size() - at < format::kEntryPrefixBytes) {
            why = fmt::format("entry {} of {} is cut short", i + 1, count);
            return false;
        }
        const char* record = bytes.data() + at;
        NameHash name;
        std::memcpy(name.data(), record, name.size());
        const char* entryNonce = record + format::kNameHashBytes;
        const std::uint64_t sealedLength =
            ReadLittleEndian(entryNonce + format::kNonceBytes, format::kLengthBytes);
        // The length is compared with what remains instead of being added to `at`, so a huge
        // damaged value cannot overflow the sum.
        if (sealedLength > bytes.size() - at - format::kEntryPrefixBytes) {
            why = fmt::format("entry {} of {} is cut short", i + 1, count);
            return false;
        }
        const std::string_view sealed(record + format::kEntryPrefixBytes, sealedLength);
        // The name hash is bound to the value as associated data, so a sealed value moved under
        // another name's hash fails to open.
        const std::string_view associated(record, format::kNameHashBytes);
        // The empty check guards plain[0] below; even an empty string is sealed with its tag byte.
        if (!OpenSealed(plain, entryNonce, sealed, associated, key) || plain.empty()) {
            why = fmt::format("entry {} of {} fails authentication (edited or damaged)", i + 1, count);
            return false;
        }
        Value value;
        const auto tag = static_cast<Tag>(plain[0]);
        const std::size_t size = plain.size() - 1;
        // Tag and size must both match, so an Int with 8 bytes ends up as an unknown type. The
        // value passes through uint32_t to keep its bits: FF FF FF FF reads as 0xFFFFFFFF and
        // becomes -1.
        if (tag == Tag::Int && size == 4) {
            value =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(plain.data() + 1, 4)));
        } else if (tag == Tag::Long && size == 8) {
            value = static_cast<std::int64_t>(ReadLittleEndian(plain.data() + 1, 8));
        } else if (tag == Tag::String) {
            value = plain.substr(1);
        } else {
            why = fmt::format("entry {} of {} has an unknown type", i + 1, count);
            return false;
        }
        const std::size_t recordSize = format::kEntryPrefixBytes + sealedLength;
        // The sealed bytes are kept beside the value, so Serialize can write an unchanged entry
        // back without encrypting it again.
        Entry entry{std::move(value), std::string(record, recordSize)};
        if (!entries.emplace(name, std::move(entry)).second) {
            why = fmt::format("entry {} of {} repeats a key", i + 1, count);
            return false;
        }
        at += recordSize;
    }
    // Since the count is authenticated, leftover bytes mean that something was appended; missing
    // records already failed in the loop.
    if (at != bytes.size()) {
        why = "bytes follow the last entry";
        return false;
    }
    sodium_memzero(plain.data(), plain.size());
    return true;
}

// Builds the record that Decode takes apart. Int 5 becomes the plain bytes 01 05 00 00 00, and
// with the 16-byte tag its sealed length is 21.
void SecurePrefsStore::Seal(const NameHash& name, Entry& entry) const {
    std::string plain;
    if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
        plain.push_back(static_cast<char>(Tag::Int));
        AppendLittleEndian(plain, static_cast<std::uint32_t>(*i), 4);
    } else if (const auto* l = std::get_if<std::int64_t>(&entry.value)) {
        plain.push_back(static_cast<char>(Tag::Long));
        AppendLittleEndian(plain, static_cast<std::uint64_t>(*l), 8);
    } else {
        plain.push_back(static_cast<char>(Tag::String));
        plain += std::get<std::string>(entry.value);
    }
    // Views `name` and not the copy in entry.record, because SealInto grows that string and may
    // move it.
    const std::string_view associated(reinterpret_cast<const char*>(name.data()), name.size());
    entry.record.assign(associated);
    SealInto(entry.record, plain, associated, valueKey, true);
    sodium_memzero(plain.data(), plain.size());
}

// Not const, because it fills in missing records. The header gets a fresh nonce on each call, so
// two files with equal contents still differ. Decode accepts the records in whatever order the map
// yields.
std::string SecurePrefsStore::Serialize() {
    std::string count;
    AppendLittleEndian(count, entries.size(), format::kLengthBytes);
    std::string out(format::kMagic);
    SealInto(out, count, format::kMagic, valueKey, false);
    for (auto& [name, entry] : entries) {
        if (entry.record.empty()) Seal(name, entry);
        out += entry.record;
    }
    return out;
}

void SecurePrefsStore::Put(std::string_view key, Value value) {
    auto [it, added] = entries.try_emplace(HashName(key));
    // `added` is tested first: a new entry starts with a default value that may equal the one
    // being set, and would otherwise never be marked for saving.
    if (!added && it->second.value == value) return;
    it->second.value = std::move(value);
    // An empty record tells Serialize to seal the entry again; skipping this would write the old
    // value back to disk.
    it->second.record.clear();
    dirty = true;
}

void SecurePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void SecurePrefsStore::SetLong(std::string_view key, std::int64_t value) {
    Put(key, value);
}
void SecurePrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

std::int32_t SecurePrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = entries.find(HashName(key));
    if (it == entries.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second.value);
    return v ? *v : defaultValue;
}

std::int64_t SecurePrefsStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
    auto it = entries.find(HashName(key));
    if (it == entries.end()) return defaultValue;
    const auto* v = std::get_if<std::int64_t>(&it->second.value);
    return v ? *v : defaultValue;
}

std::string SecurePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries.find(HashName(key));
    if (it == entries.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second.value);
    return v ? *v : std::string(defaultValue);
}

bool SecurePrefsStore::HasKey(std::string_view key) const {
    return entries.count(HashName(key)) != 0;
}

void SecurePrefsStore::DeleteKey(std::string_view key) {
    // The sealed record goes with its entry, so the next Flush leaves it out of the file.
    if (entries.erase(HashName(key)) != 0) dirty = true;
}

void SecurePrefsStore::DeleteAll() {
    if (entries.empty()) return;
    entries.clear();
    dirty = true;
}

bool SecurePrefsStore::Flush() {
    // Tested before `dirty`, so an in-memory store reports failure even with nothing to save. The
    // flag limits the log to one line per store.
    if (file.Path().empty()) {
        if (!reportedInMemory)
            Log::Error("[SecurePrefs] not saved: the store has no usable key and lives in memory only");
        reportedInMemory = true;
        return false;
    }
    if (!dirty) return true;
    std::string error;
    if (!file.Save(Serialize(), &error)) {
        Log::Error("[SecurePrefs] " + error);
        return false;
    }
    // Reached only after a successful write, so a failed Flush can be repeated without losing
    // changes.
    dirty = false;
    return true;
}

// The facade.

namespace {
// Falls back to memory instead of returning null, so reads and writes work for the session though
// nothing is saved.
std::unique_ptr<SecurePrefsStore> OpenDefault() {
    std::string why;
    auto store = SecurePrefsStore::Open(DataFolder::Path(), std::nullopt, &why);
    if (store) return store;
    Log::Error(fmt::format("{}; keeping values in memory only", why));
    return SecurePrefsStore::InMemory();
}

constinit StoreSlot<SecurePrefsStore> slot(&OpenDefault);
} // namespace

StoreSlot<SecurePrefsStore>& SecurePrefs::Slot() {
    return slot;
}

bool SecurePrefs::Open(const fs::path& folder, const std::optional<fs::path>& keyFile, std::string* error) {
    return Hold([&](std::unique_ptr<SecurePrefsStore>& store) {
        // Flushed before the new store loads, as both may use the same file.
        if (store) store->Flush();
        store = SecurePrefsStore::Open(folder, keyFile, error);
        if (store) return true;
        // The slot gets a working store even on failure; the false result and `error` tell the
        // caller that its values will not be saved.
        store = SecurePrefsStore::InMemory();
        return false;
    });
}

void SecurePrefs::Close() {
    Hold([](std::unique_ptr<SecurePrefsStore>& store) {
        // An in-memory store fails each Flush and logs it, so one without changes is closed
        // quietly.
        if (store && store->IsDirty()) store->Flush();
        store.reset();
    });
}

void SecurePrefs::ResetForTests() {
    Hold([](std::unique_ptr<SecurePrefsStore>& store) { store.reset(); });
}

void SecurePrefs::SetLong(std::string_view key, std::int64_t value) {
    Use([&](SecurePrefsStore& s) { s.SetLong(key, value); });
}

std::int64_t SecurePrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return Use([&](SecurePrefsStore& s) { return s.GetLong(key, defaultValue); });
}

bool SecurePrefs::Flush() {
    return Use([](SecurePrefsStore& s) { return s.Flush(); });
}

// Writes pending changes and keeps the store open. With none open, nothing is loaded just to be
// saved.
void SecurePrefs::OnPause() {
    Hold([](std::unique_ptr<SecurePrefsStore>& store) {
        if (store && store->IsDirty()) store->Flush();
    });
}

void SecurePrefs::OnQuit() {
    OnPause();
}

} // namespace engine
