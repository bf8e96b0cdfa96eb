/*
 * Reads a paid-impression message in stages: parse the text, turn a textual revenue into a number,
 * fill a record, check it, and only then hand it over. Each failure leaves through one helper that
 * stores the reason.
 */
#include "game/sdk/AdmobImpressionData.h"

#include "engine/content/JsonFile.h"

#include <charconv>
#include <cmath>

namespace {

// The whole text has to be the number: an empty string or a trailing blank fails.
bool ReadNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

} // namespace

bool AdmobImpressionData::FromJson(const std::string& text, AdmobImpressionData& out, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    nlohmann::ordered_json json;
    std::string why;
    if (!engine::ParseJsonText(text, "paid message", json, &why)) return fail(why);
    if (!json.is_object()) return fail("not a JSON object");
    try {
        auto revenue = json.find("Revenue");
        // The value is replaced inside the parsed tree, so the record reader meets a number in
        // either case.
        if (revenue != json.end() && revenue->is_string()) {
            double value = 0;
            if (!ReadNumber(revenue->get<std::string>(), value))
                return fail("Revenue \"" + revenue->get<std::string>() + "\" is not a number");
            *revenue = value;
        }
        // Filled apart from the output, which a failure halfway would otherwise leave partly
        // written.
        AdmobImpressionData record;
        if (!engine::RecordFromJson(json, record, &why)) return fail(why);
        // A revenue that arrived as a JSON number has not been through ReadNumber, so it is
        // checked here.
        if (!std::isfinite(record.Revenue)) return fail("Revenue is not a finite number");
        out = std::move(record);
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
