/*
 * Checks the privacy and terms links against a URL pattern and opens them in the browser; an empty
 * link passes the check but opens nothing and logs nothing.
 */
#include "game/sdk/MonetizationConfig.h"

#include "platform/browser/Browser.h"

#include <regex>

namespace Kestro::Monetization {

REGISTER_DATA_ASSET(MonetizationConfig);

bool MonetizationConfig::IsValidURL(const std::string& url) {
    if (url.empty()) return true;
    // After "://" the pattern needs at least two characters, the first not a dot or slash: "ab"
    // passes, "a" and ".ab" fail. Static, so it is compiled only once.
    static const std::regex pattern(R"(^(http|https|ftp)://[^\s/$.?#].[^\s]*$)",
                                    std::regex::ECMAScript | std::regex::icase);
    return std::regex_match(url, pattern);
}

void MonetizationConfig::OpenPrivacyLink() const {
    if (IsValidURL(PrivacyLink)) {
        if (!PrivacyLink.empty()) platform::Browser::OpenURL(PrivacyLink);
    } else {
        Log::Error("Privacy Link không phải là URL hợp lệ.");
    }
}

void MonetizationConfig::OpenTermsLink() const {
    if (IsValidURL(TermsOfUseLink)) {
        if (!TermsOfUseLink.empty()) platform::Browser::OpenURL(TermsOfUseLink);
    } else {
        Log::Error("Terms of Use Link không phải là URL hợp lệ.");
    }
}

} // namespace Kestro::Monetization
