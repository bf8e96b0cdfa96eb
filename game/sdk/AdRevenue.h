#pragma once
// What the ad adapters share: the growing delay of load retries and the paid-value conversions.
#include <optional>
#include <string>

namespace Kestro::Ads {

// 2^min(6, attempt) seconds: 2, 4, 8, 16, 32, 64, 64 ...
float RetryDelaySeconds(int attempt);
// A value in micro-units of its currency, in units (12,500 is 0.0125).
double FromMicros(long long micros);
// A revenue text read as a number in the invariant culture; 0 when empty or unreadable.
double ParseRevenueText(const std::string& text);
// The value when it is in US dollars; otherwise a warning naming `where` and nothing, so no other
// currency is ever reported as dollars.
std::optional<double> RevenueInUsd(double value, const std::string& currency, const std::string& where);

} // namespace Kestro::Ads
