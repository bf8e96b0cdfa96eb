#pragma once
// A paid impression as the native-ad plugin reports it: a JSON text with the member names as keys.
#include "game/Common.h"

#include <string>

struct AdmobImpressionData {
    std::string AdFormat;
    std::string AdUnitIdentifier;
    std::string CountryCode;
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0;

    void Visit(Archive& a) {
        a("AdFormat", AdFormat)("AdUnitIdentifier", AdUnitIdentifier)("CountryCode", CountryCode);
        a("NetworkName", NetworkName)("Placement", Placement)("Revenue", Revenue);
    }

    // Reads `text`; a revenue given as a number's text ("0.0042") reads as that number. False, with the
    // reason in `error` and `out` untouched, for text that does not read as a record or a revenue that is
    // not a finite number. Never throws.
    static bool FromJson(const std::string& text, AdmobImpressionData& out, std::string* error = nullptr);
};
