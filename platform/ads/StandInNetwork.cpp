/*
 * Delays, cancels and records answers for the ad SDKs. Later and Bind wrap an action with a weak
 * copy of the life token, and Reset replaces the token, which silences the actions wrapped before
 * it. Fills draws from a stream of its own, so ad loads don't disturb the game's random numbers.
 */
#include "platform/ads/StandInNetwork.h"

#include "engine/core/MainThread.h"

#include <algorithm>

namespace platform {

namespace {

// Built on first use, so a network constructed during static start-up finds it ready, and it
// outlives that network's destructor.
std::vector<StandInNetwork*>& Registry() {
    static std::vector<StandInNetwork*> all;
    return all;
}

// Posts itself again with one frame less: 3 becomes 2, then 1, and the third queued call runs the
// action. Zero or less counts as 1.
void PostAfter(int frames, std::function<void()> action) {
    if (frames <= 1) {
        engine::MainThread::Post(std::move(action));
        return;
    }
    engine::MainThread::Post(
        [frames, action = std::move(action)]() mutable { PostAfter(frames - 1, std::move(action)); });
}

} // namespace

StandInNetwork::StandInNetwork(std::string networkName) : name(std::move(networkName)) {
    Registry().push_back(this);
}

StandInNetwork::~StandInNetwork() {
    std::erase(Registry(), this);
}

const std::vector<StandInNetwork*>& StandInNetwork::All() {
    return Registry();
}

bool StandInNetwork::Fills() {
    const float rate = Profile().fillRate;
    // Rates at or beyond the ends take no draw, so they leave the stream where it was.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    if (!seeded) {
        // Reading the game's state leaves its sequence alone.
        const std::uint32_t salt = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
        random.InitState(engine::Random::state().s0 ^ salt);
        seeded = true;
    }
    return random.value() < rate;
}

void StandInNetwork::Later(int frames, std::function<void()> action) {
    std::weak_ptr<int> alive = life;
    PostAfter(frames, [alive, action = std::move(action)] {
        if (alive.lock()) action();
    });
}

std::function<void()> StandInNetwork::Bind(std::function<void()> action) {
    std::weak_ptr<int> alive = life;
    return [alive, action = std::move(action)] {
        if (alive.lock()) action();
    };
}

void StandInNetwork::Record(std::string op, std::string unit, std::string placement) {
    calls.push_back({std::move(op), std::move(unit), std::move(placement)});
}

std::vector<AdSdkCall> StandInNetwork::CallsOf(const std::string& op) const {
    std::vector<AdSdkCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&op](const AdSdkCall& c) { return c.op == op; });
    return out;
}

void StandInNetwork::Reset() {
    life = std::make_shared<int>(0);
    calls.clear();
    seeded = false;
}

} // namespace platform
