/*
 * Reads JSON text or files into ordered documents, reports errors as source:line:column, and lays
 * one document over another. ReadJsonFile loads the whole file and hands it to ParseJsonText,
 * which runs nlohmann's SAX parser with Builder receiving the events. Builder tracks the open
 * containers on a stack and stores each value where the last event left room for it. Parsing goes
 * into a local document, so the caller's `out` changes only on success. Builder and OverlayJson
 * both find members through a hash index, because an ordered object is a plain list of pairs.
 */
#include "engine/content/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
using Json = nlohmann::ordered_json;

// Builds an ordered document in linear time: nlohmann's own builder finds each key of an ordered object
// by a linear search, which makes a large object quadratic. A repeated key keeps its first place and
// takes the later value, as nlohmann does.
class Builder {
public:
    explicit Builder(Json& root) : root(root) {}

    // These callbacks answer true to let the parser go on; a false, as from parse_error, stops it.
    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        Frame& frame = open.back();
        auto& members = frame.value->get_ref<Json::object_t&>();
        // Small objects search their few members; large ones keep an index.
        constexpr std::size_t kIndexFrom = 16;
        // A key arriving at an object with 15 members is still searched for directly. The next
        // one, arriving at 16, fills the index with those 16 and goes through it, as do all later
        // keys of that object.
        if (frame.index.empty() && members.size() < kIndexFrom) {
            auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == name; });
            if (it != members.end()) {
                slot = &it->second;
                return true;
            }
        } else {
            if (frame.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    frame.index.emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
            // members.size() is the position the new member will get when it is appended below:
            // with 20 members, a new key is entered as 20. If the key is already there, `it` gives
            // its first position and the value is overwritten in place.
            auto [it, added] = frame.index.emplace(name, members.size());
            if (!added) {
                slot = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
                return true;
            }
        }
        members.emplace_back(std::move(name), nullptr);
        slot = &members.back().second;
        return true;
    }

    template <class Exception> bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        failed = true;
        errorPosition = position;
        // A syntax error carries its own byte count. Other kinds, such as a number too large for a
        // double, have only the position passed in.
        if constexpr (std::is_same_v<Exception, nlohmann::json::parse_error>) errorPosition = e.byte;
        errorText = e.what();
        return false;
    }

    bool failed = false;
    std::size_t errorPosition = 0;
    std::string errorText;

private:
    // `value` stays valid although the containers are growing vectors, because only the innermost
    // open one grows and its parents wait until it closes. `index` holds positions instead of
    // pointers, since appending can move the members.
    struct Frame {
        Json* value;
        std::unordered_map<std::string, std::size_t> index;
    };

    // Where the next value goes: the root, the end of the open array, or the member just named.
    Json* Place(Json&& v) {
        if (open.empty()) {
            root = std::move(v);
            return &root;
        }
        Json* parent = open.back().value;
        if (parent->is_array()) {
            auto& items = parent->get_ref<Json::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *slot = std::move(v);
        return slot;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& v) {
        // Place runs before the push, while the parent is still on top of the stack, so the new
        // container lands in its parent and the values that follow land in it.
        open.push_back({Place(std::move(v)), {}});
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    Json& root;
    std::vector<Frame> open;
    Json* slot = nullptr;
};

// nlohmann's text without its "[json.exception.KIND.N] " tag and its own position prefix.
std::string_view Reason(std::string_view what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        if (auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        if (auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    return what;
}
} // namespace

bool ParseJsonText(std::string_view text, const std::string& source, nlohmann::ordered_json& out,
                   std::string* error) {
    Json parsed;
    Builder builder(parsed);
    std::size_t position = 0;
    std::string what;
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder) && !builder.failed) {
            out = std::move(parsed);
            return true;
        }
        // After an exception `position` stays 0 instead, and the error is reported at 1:1.
        position = builder.errorPosition;
        what = builder.errorText;
    } catch (const std::exception& e) {
        what = e.what();
    }
    // `position` counts the characters read, the offending one included.
    std::size_t at = std::min<std::size_t>(std::max<std::size_t>(position, 1), text.size() + 1) - 1;
    std::string_view before = text.substr(0, std::min(at, text.size()));
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    if (error) *error = fmt::format("{}:{}:{}: {}", source, line, column, Reason(what));
    return false;
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::ordered_json& out, std::string* error) {
    // Binary mode keeps line endings untranslated, so the parser sees the file's own bytes.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        if (error) *error = fmt::format("{}: cannot be read: {}", file.string(), std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail state of `text`, not of `stream`. It goes on to the parser as
    // empty text and fails there with a position.
    text << stream.rdbuf();
    if (stream.bad()) {
        if (error) *error = fmt::format("{}: read failed", file.string());
        return false;
    }
    return ParseJsonText(text.str(), file.string(), out, error);
}

// Changes `base` in place: known members keep their position, and new ones go to the end in
// overlay order. Laying {"a": {"x": 5}} over {"a": {"x": 1, "y": 2}} gives {"a": {"x": 5, "y": 2}}
// when deep, and {"a": {"x": 5}} when not. Arrays are replaced whole, and a null in the overlay is
// stored as null and removes nothing.
void OverlayJson(nlohmann::ordered_json& base, const nlohmann::ordered_json& overlay, bool deep) {
    if (!base.is_object() || !overlay.is_object()) {
        base = overlay;
        return;
    }
    auto& members = base.get_ref<Json::object_t&>();
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(members.size() + overlay.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        index.emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        auto [found, added] = index.emplace(it.key(), members.size());
        if (added) {
            members.emplace_back(it.key(), it.value());
            continue;
        }
        // The member is reached by position because an earlier append may have moved the list.
        Json& target = (members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
        if (deep && target.is_object() && it.value().is_object())
            OverlayJson(target, it.value(), true);
        else
            target = it.value();
    }
}

} // namespace engine
