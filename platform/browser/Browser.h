#pragma once
// Opening a link in the device's browser. The local implementation opens nothing: it logs and records
// each link.
#include <string>
#include <vector>

namespace platform {

class Browser {
public:
    static void OpenURL(const std::string& url);
    // The links opened so far.
    static const std::vector<std::string>& Opened();
    static void Reset();
};

} // namespace platform
