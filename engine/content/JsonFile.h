#pragma once
// Reading JSON documents with errors that name the file, and for malformed text its line and column.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses `text` in time linear in its size. Never throws: malformed text, a number too large for a
// double and any other failure give false with `error` "SOURCE:LINE:COLUMN: what went wrong".
bool ParseJsonText(std::string_view text, const std::string& source, nlohmann::ordered_json& out,
                   std::string* error);
// Reads and parses `file`; the error names the file.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::ordered_json& out, std::string* error);

// Lays `overlay`'s members over `base`'s, keeping `base`'s order and appending new members, in linear
// time. With `deep`, an object laid over an object merges member by member; anything else is replaced.
// When either side is not an object, `base` becomes `overlay`.
void OverlayJson(nlohmann::ordered_json& base, const nlohmann::ordered_json& overlay, bool deep);

} // namespace engine
