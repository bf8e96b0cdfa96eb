/*
 * Holds one JSON profile for the process and answers lookups from it. Get loads the defaults on
 * first use, Find and Overlay go through Get, and Load replaces the whole profile with the
 * defaults plus an optional overlay file.
 */
#include "platform/profile/DeviceProfile.h"

#include "engine/content/Catalog.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace platform {
namespace {
DeviceProfile::Json profile;
bool loaded = false;
engine::StaticReset resetProfile([] { DeviceProfile::Reset(); });

bool ReadObject(const std::filesystem::path& file, DeviceProfile::Json& out, std::string* error) {
    std::string why;
    if (!engine::ReadJsonFile(file, out, &why)) {
        if (error) *error = why;
        return false;
    }
    if (!out.is_object()) {
        if (error) *error = file.string() + ": the profile must be a JSON object";
        return false;
    }
    return true;
}
} // namespace

void DeviceProfile::Merge(Json& base, const Json& overlay) {
    engine::OverlayJson(base, overlay, true);
}

bool DeviceProfile::Load(const std::filesystem::path& overlayFile, std::string* error) {
    Json defaults = Json::object();
    auto defaultsFile = engine::Catalog::DefaultRoot() / "config" / "device_default.json";
    if (!ReadObject(defaultsFile, defaults, error)) return false;
    if (!overlayFile.empty()) {
        Json overlay;
        if (!ReadObject(overlayFile, overlay, error)) return false;
        Merge(defaults, overlay);
    }
    // Replaced only after the files have been read and merged, so a failed Load leaves the profile
    // in force as it was.
    profile = std::move(defaults);
    loaded = true;
    return true;
}

void DeviceProfile::Overlay(const Json& overlay) {
    // Without this load first, the next Get would read the defaults and overwrite the overlay.
    Get();
    Merge(profile, overlay);
}

const DeviceProfile::Json& DeviceProfile::Get() {
    if (!loaded) {
        std::string error;
        if (!Load({}, &error)) {
            engine::Log::Warning("device profile: " + error + "; using an empty profile");
            profile = Json::object();
            // Marked loaded even on failure, so the warning comes once and the file is not tried
            // again at each lookup.
            loaded = true;
        }
    }
    return profile;
}

// Takes one member per path part: "store/init" looks up "store", then "init" inside it. A missing
// part, or a parent that is not an object, gives null. The pointer leads into the shared profile,
// so do not keep it across Load, Overlay or Reset.
const DeviceProfile::Json* DeviceProfile::Find(const std::string& path) {
    const Json* j = &Get();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!j->is_object() || !j->contains(part)) return nullptr;
        j = &(*j)[part];
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return j;
}

void DeviceProfile::Reset() {
    profile = Json();
    loaded = false;
}

} // namespace platform
