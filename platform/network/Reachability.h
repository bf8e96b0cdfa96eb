#pragma once
// Network reachability of the device: the profile's "network" member (default true).
namespace platform {

class Reachability {
public:
    static bool IsReachable();
};

} // namespace platform
