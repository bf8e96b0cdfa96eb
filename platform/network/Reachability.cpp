/*
 * Asks the profile on each call; a missing or non-boolean member counts as reachable.
 */
#include "platform/network/Reachability.h"
#include "platform/profile/DeviceProfile.h"

namespace platform {

bool Reachability::IsReachable() { return DeviceProfile::Value("network", true); }

} // namespace platform
