/*
 * Stateless conversions that keep no data between calls; text or a currency they cannot use gives
 * 0 or an empty optional.
 */
#include "game/sdk/AdRevenue.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Kestro::Ads {

float RetryDelaySeconds(int attempt) {
    // The clamp bounds the shift: attempt 3 waits 8 seconds, attempt 9 stays at 64, and 0 or less
    // waits 1.
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

double FromMicros(long long micros) {
    return static_cast<double>(micros) / 1'000'000.0;
}

double ParseRevenueText(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // from_chars accepts a minus sign but no leading plus.
    if (begin < end && *begin == '+') ++begin;
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The pointer check turns "1.5x" into 0 instead of 1.5; from_chars also reads "inf" and "nan",
    // which isfinite drops.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
    return value;
}

std::optional<double> RevenueInUsd(double value, const std::string& currency, const std::string& where) {
    if (currency == "USD") return value;
    engine::Log::Warning(where + ": paid " + std::to_string(value) + " in \"" + currency +
                         "\", not US dollars; not reported");
    return std::nullopt;
}

} // namespace Kestro::Ads
