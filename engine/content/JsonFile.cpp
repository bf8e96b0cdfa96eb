#include "engine/content/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace engine {

bool ParseJsonText(std::string_view text, const std::string& source, nlohmann::ordered_json& out,
                   std::string* error) {
    try {
        out = nlohmann::ordered_json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts the characters read, the offending one included.
        std::size_t at = std::min<std::size_t>(std::max<std::size_t>(e.byte, 1), text.size() + 1) - 1;
        std::string_view before = text.substr(0, std::min(at, text.size()));
        std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        std::size_t lineStart = before.rfind('\n');
        std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
        // Keep nlohmann's reason, not its own position prefix.
        std::string_view what = e.what();
        if (auto p = what.find("parse error"); p != std::string_view::npos) {
            if (auto colon = what.find(": ", p); colon != std::string_view::npos)
                what.remove_prefix(colon + 2);
        }
        if (error) *error = fmt::format("{}:{}:{}: {}", source, line, column, what);
        return false;
    }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::ordered_json& out, std::string* error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        if (error) *error = fmt::format("{}: cannot be read: {}", file.string(), std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        if (error) *error = fmt::format("{}: read failed", file.string());
        return false;
    }
    return ParseJsonText(text.str(), file.string(), out, error);
}

} // namespace engine
