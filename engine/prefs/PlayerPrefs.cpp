/*
 * Keeps typed key-value pairs in memory and mirrors them to a JSON file, with a static facade
 * guarding one shared store. Changes go through Put or a delete, which mark the store dirty; Save
 * turns the whole map into text for DurableStore, and Tick calls Save once a change has waited
 * long enough. When loading, Read parses the text, ReadEntry checks each typed value, and the map
 * is replaced only if the whole file is good. Serialize and ReadEntry must agree on type names and
 * special spellings. In the facade, Hold passes the slot's pointer, which may be null, while Use
 * passes a store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sodium.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Floats parse straight to float, so the shortest text written for a float reads back exactly.
using PrefsJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Read accepts only this number, so raising it also refuses the files already written unless Read
// learns to take the older number.
constexpr int kFormatVersion = 1;

// The lead byte gives the length and the top bits, and each following byte adds six more: for C3
// A9 the code starts at 3 and becomes (3 << 6) | 0x29 = 0xE9. Put uses the answer to refuse keys,
// Serialize to choose between "string" and "bytes". Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        std::uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // Checked before the inner loop, so a sequence cut off at the end of the text is refused
        // instead of read past.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // An overlong form spells a small code in too many bytes: C0 80 decodes to 0, below the
        // two-byte minimum of 0x80. The JSON parser refuses these, surrogates and codes above
        // 10FFFF, so letting one through would write a file that Read cannot load.
        const bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string ToBase64(std::string_view bytes) {
    // The length macro counts the terminating zero: 3 bytes give 4 characters, so 5 are reserved
    // and the last is dropped below.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

bool FromBase64(const std::string& text, std::string& out) {
    // Base64 text is never shorter than what it encodes, so a buffer of the text's size is enough;
    // it is cut to the decoded length afterwards.
    std::string bytes(text.size(), '\0');
    size_t length = 0;
    // With no end pointer given, libsodium fails when it cannot consume the whole text, so
    // trailing characters make the value bad. On failure `out` keeps its old content.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    bytes.resize(length);
    out = std::move(bytes);
    return true;
}

// Appends `text` (valid UTF-8) as a JSON string literal.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t run = 0; // start of the bytes not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes that need no escape stay in the run and are copied in one append; those from 0x80
        // up pass through as UTF-8. For a"b the loop copies a, writes the escaped quote, and the
        // final append copies b.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += fmt::format("\\u{:04x}", c);
        }
    }
    out.append(text, run);
    out += '"';
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    std::string text = fmt::format("{}", value);
    // "3" or "-0" would read back as an integer and lose the sign of zero.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Throws std::runtime_error with the reason when an entry is malformed.
template <class Map> void ReadEntry(const std::string& key, const PrefsJson& entry, Map& out) {
    auto bad = [&](std::string_view why) {
        return std::runtime_error(fmt::format("entry \"{}\": {}", key, why));
    };
    // Exactly one member, so the type is never ambiguous: {"int": 1, "float": 2} is refused.
    if (!entry.is_object() || entry.size() != 1) throw bad("not an object with one typed value");
    const auto member = entry.begin();
    const std::string& type = member.key();
    const PrefsJson& value = member.value();
    if (type == "int") {
        using Limits = std::numeric_limits<std::int32_t>;
        // The parser stores a non-negative integer as unsigned and a negative one as signed. The
        // unsigned case is compared as unsigned, since 18446744073709551615 converted to signed
        // would be -1 and pass. 2147483647 fits; 2147483648 is refused.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                              : value.is_number_integer() && value.get<std::int64_t>() >= Limits::min() &&
                                    value.get<std::int64_t>() <= Limits::max();
        if (!fits) throw bad("\"int\" is not a 32-bit integer");
        out.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    } else if (type == "float") {
        // Whole numbers are accepted too, so a hand-edited {"float": 3} loads as 3.0.
        if (value.is_number_float())
            out.emplace(key, value.get<float>());
        else if (value.is_number_unsigned())
            out.emplace(key, static_cast<float>(value.get<std::uint64_t>()));
        else if (value.is_number_integer())
            out.emplace(key, static_cast<float>(value.get<std::int64_t>()));
        else if (value == "NaN")
            out.emplace(key, std::numeric_limits<float>::quiet_NaN());
        else if (value == "Infinity")
            out.emplace(key, std::numeric_limits<float>::infinity());
        else if (value == "-Infinity")
            out.emplace(key, -std::numeric_limits<float>::infinity());
        else
            throw bad("\"float\" is not a number");
    } else if (type == "string") {
        if (!value.is_string()) throw bad("\"string\" is not a string");
        out.emplace(key, value.get<std::string>());
    } else if (type == "bytes") {
        std::string bytes;
        if (!value.is_string() || !FromBase64(value.get<std::string>(), bytes))
            throw bad("\"bytes\" is not base64");
        // Lands in the map as an ordinary string, so GetString returns it the same way as one
        // stored under "string".
        out.emplace(key, std::move(bytes));
    } else {
        throw bad(fmt::format("unknown type \"{}\"", type));
    }
}

} // namespace

PlainPrefsStore::PlainPrefsStore(const fs::path& folder) : file(folder / kFileName) {
    std::error_code ec;
    // The error_code overload keeps a failed creation from throwing; loading goes ahead either
    // way.
    fs::create_directories(folder, ec);
    Load();
}

void PlainPrefsStore::Load() {
    std::string why, moveError;
    // Read reports bad content by throwing, so the callback leaves its reason parameter unused.
    const auto loaded =
        file.Load([this](const std::string& text, std::string&) { return Read(text); }, &why, &moveError);
    if (loaded == DurableStore::Loaded::MovedAside || loaded == DurableStore::Loaded::DamagedInPlace)
        Log::Warning("[PlayerPrefs] " + file.DamageWarning("is damaged", why, moveError));
}

// Throws std::runtime_error with the reason when the text is not a store.
bool PlainPrefsStore::Read(const std::string& text) {
    const PrefsJson root = PrefsJson::parse(text);
    if (!root.is_object()) throw std::runtime_error("not a JSON object");
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion)
        throw std::runtime_error(fmt::format("no \"version\": {}", kFormatVersion));
    const auto entries = root.find("values");
    if (entries == root.end() || !entries->is_object()) throw std::runtime_error("no \"values\" object");
    // Entries gather in a local map so that an exception halfway through leaves `values`
    // untouched.
    decltype(values) loaded;
    for (const auto& [key, entry] : entries->items())
        ReadEntry(key, entry, loaded);
    values = std::move(loaded);
    return true;
}

// The map keeps its keys sorted, so equal contents give equal text.
std::string PlainPrefsStore::Serialize() const {
    std::string out = fmt::format("{{\n  \"version\": {},\n  \"values\": {{", kFormatVersion);
    const char* separator = "\n    ";
    for (const auto& [key, value] : values) {
        // The comma goes before each entry except the first, because JSON allows none after the
        // last.
        out += separator;
        separator = ",\n    ";
        AppendJsonString(out, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            fmt::format_to(std::back_inserter(out), ": {{\"int\": {}}}", *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            fmt::format_to(std::back_inserter(out), ": {{\"float\": {}}}", FloatText(*f));
        } else if (const auto& s = std::get<std::string>(value); IsValidUtf8(s)) {
            out += ": {\"string\": ";
            AppendJsonString(out, s);
            out += '}';
        } else {
            // The base64 alphabet holds no character that JSON must escape, so the text goes in
            // directly.
            fmt::format_to(std::back_inserter(out), ": {{\"bytes\": \"{}\"}}", ToBase64(s));
        }
    }
    out += values.empty() ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

// Setters are given no clock, so the time of the last Tick stands in. A change made after the tick
// at 10.0 is stamped 10.0, and a tick at 11.0 saves it.
void PlainPrefsStore::MarkDirty() {
    if (dirty) return; // the deadline runs from the first unsaved change
    dirty = true;
    dirtySince = lastTick;
}

// Shared path of the setters. A key becomes a JSON member name, which has no "bytes" form, so it
// must be UTF-8; a string value need not be.
void PlainPrefsStore::Put(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Log::Warning(fmt::format("[PlayerPrefs] key of {} bytes is not UTF-8; not stored", key.size()));
        return;
    }
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        // Bitwise compare for floats so NaN and -0 count as changes.
        const bool same =
            it->second.index() == value.index() &&
            (std::holds_alternative<float>(value)
                 ? std::memcmp(&std::get<float>(it->second), &std::get<float>(value), sizeof(float)) == 0
                 : it->second == value);
        // An equal value leaves the store clean and costs no disk write. Setting the same NaN bits
        // twice is no change; going from 0.0 to -0.0 is one, and so is int 1 to float 1.0, because
        // the variant index differs.
        if (same) return;
        it->second = std::move(value);
    }
    MarkDirty();
}

void PlainPrefsStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void PlainPrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PlainPrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

std::int32_t PlainPrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PlainPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PlainPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PlainPrefsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PlainPrefsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // Deleting a missing key changes nothing, so no save is scheduled.
    if (it == values.end()) return;
    values.erase(it);
    MarkDirty();
}

void PlainPrefsStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    MarkDirty();
}

bool PlainPrefsStore::Save() {
    if (!dirty) return true;
    std::string error;
    if (!file.Save(Serialize(), &error)) {
        Log::Error("[PlayerPrefs] " + error);
        return false;
    }
    // Cleared only after a successful write, so changes stay pending when a save fails.
    dirty = false;
    return true;
}

void PlainPrefsStore::Tick(double realSeconds) {
    // Set before the early return, so that a change made later in this frame is stamped with this
    // frame's time.
    lastTick = realSeconds;
    // A wait of exactly kAutoSaveDelay is enough. If the save at 11.0 fails, dirtySince becomes
    // 11.0 and Tick tries again from 12.0 on.
    if (!dirty || realSeconds - dirtySince < kAutoSaveDelay) return;
    // After a failure, try again a full delay later rather than every frame.
    if (!Save()) dirtySince = realSeconds;
}

// The facade.

namespace {
// Time of the latest Tick, kept outside the store so that one opened mid-game can learn it.
// Otherwise a store opened at 500 seconds would stamp a change made before its first tick with 0,
// and that tick would save it without the delay.
double lastTickSeen = 0.0; // under the slot's lock

std::unique_ptr<PlainPrefsStore> OpenIn(const fs::path& folder) {
    auto store = std::make_unique<PlainPrefsStore>(folder);
    store->Tick(lastTickSeen); // a fresh store is clean: this only tells it the time
    return store;
}

// constinit demands compile-time initialisation, so the slot is ready before dynamic initialisers
// in other source files run.
constinit StoreSlot<PlainPrefsStore> slot([] { return OpenIn(DataFolder::Path()); });
} // namespace

StoreSlot<PlainPrefsStore>& PlayerPrefs::Slot() {
    return slot;
}

void PlayerPrefs::Open(const fs::path& folder) {
    Hold([&](std::unique_ptr<PlainPrefsStore>& store) {
        // Saved before the new store loads: both may use the same folder, and the new one must
        // then read the latest values.
        if (store) store->Save();
        store = OpenIn(folder);
    });
}

void PlayerPrefs::Close() {
    Hold([](std::unique_ptr<PlainPrefsStore>& store) {
        if (store) store->Save();
        store.reset();
    });
}

void PlayerPrefs::ResetForTests() {
    Hold([](std::unique_ptr<PlainPrefsStore>& store) {
        store.reset();
        // Time restarts as well, so the next test can tick from zero.
        lastTickSeen = 0.0;
    });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Use([&](PlainPrefsStore& s) { s.SetFloat(key, value); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Use([&](PlainPrefsStore& s) { return s.GetFloat(key, defaultValue); });
}

bool PlayerPrefs::Save() {
    return Use([](PlainPrefsStore& s) { return s.Save(); });
}

void PlayerPrefs::Tick(double realSeconds) {
    Hold([&](std::unique_ptr<PlainPrefsStore>& store) {
        // Recorded even when no store is open, for OpenIn to pass on later.
        lastTickSeen = realSeconds;
        if (store) store->Tick(realSeconds);
    });
}

// Saves at once instead of waiting for the delay. With no store open there is nothing to save, and
// none is opened.
void PlayerPrefs::OnPause() {
    Hold([](std::unique_ptr<PlainPrefsStore>& store) {
        if (store) store->Save();
    });
}

// The store stays open, so changes made later in shutdown still reach it but need another save or
// Close.
void PlayerPrefs::OnQuit() {
    OnPause();
}

} // namespace engine
