#pragma once
// Reading JSON documents with errors that name the file, and for malformed text its line and column.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses `text`; on failure `error` reads "SOURCE:LINE:COLUMN: what went wrong".
bool ParseJsonText(std::string_view text, const std::string& source, nlohmann::ordered_json& out,
                   std::string* error);
// Reads and parses `file`; the error names the file.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::ordered_json& out, std::string* error);

} // namespace engine
