/*
 * Logs each requested link and appends it to one process-wide list, which stays in call order,
 * duplicates included, until Reset.
 */
#include "platform/browser/Browser.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace platform {

namespace {
std::vector<std::string>& Links() {
    static std::vector<std::string> links;
    return links;
}
// Ties the list to the static reset, so links don't carry over.
const engine::StaticReset resetLinks([] { Browser::Reset(); });
} // namespace

void Browser::OpenURL(const std::string& url) {
    engine::Log::Info("[Browser] open " + url);
    Links().push_back(url);
}

const std::vector<std::string>& Browser::Opened() {
    return Links();
}
void Browser::Reset() {
    Links().clear();
}

} // namespace platform
