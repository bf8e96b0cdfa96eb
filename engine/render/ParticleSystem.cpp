/*
 * Runs particle effects without storing any particle between calls: a system keeps a clock, a play
 * state and the times of its stop and last clear, and works out from these which particles are
 * alive and where they are. UpdateAll starts newly enabled systems and advances the clocks; once
 * emission has ended and nothing is alive, CheckStopped hands over to FinishStop, which runs the
 * stop action. AliveAmount decides when a system ends and GetParticles lists its particles, so
 * their rules for births must stay in step.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/content/Archive.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(ParticleSystem);
REGISTER_COMPONENT(ParticleSystemRenderer);

namespace {
std::vector<Ref<ParticleSystem>>& Systems() {
    static std::vector<Ref<ParticleSystem>> systems;
    return systems;
}
const StaticReset resetSystems([] { Systems().clear(); });
constexpr double kTiny = 1e-9;

// A number in [0, 1) fixed by the key, so a particle keeps its direction and start values every frame
// without drawing from the game's random source.
float Hash01(std::uint64_t key) {
    key += 0x9e3779b97f4a7c15ull;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ull;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebull;
    key ^= key >> 31;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24; with more
    // bits, rounding could give 1.
    return static_cast<float>(key >> 40) / static_cast<float>(1 << 24);
}

// Keys must be in ascending time order; times outside them take the nearest end key. Values 1 at
// time 0 and 0 at time 1 give 0.75 at 0.25. Two keys at one time make a step: that time itself
// gives the first of them, later times go on from the second.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        const float f = span > 0 ? (t - a.time) / span : 1;
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}
} // namespace

Color Gradient::Evaluate(float t) const {
    // White without keys: the result multiplies the start colour, so an empty gradient changes
    // nothing.
    return Blend(keys, t, Color::white, [](const Key& k) { return k.color; });
}

float KeyedCurve::Evaluate(float t) const {
    return Blend(keys, t, 1.0f, [](const Key& k) { return k.value; });
}

void Gradient::Key::Visit(Archive& a) {
    a("time", time);
    a("color", color);
}

void Gradient::Visit(Archive& a) {
    a("keys", keys);
}

void KeyedCurve::Key::Visit(Archive& a) {
    a("time", time);
    a("value", value);
}

void KeyedCurve::Visit(Archive& a) {
    a("keys", keys);
}

void ParticleSystem::ColorOverLifetimeModule::Visit(Archive& a) {
    a("enabled", enabled);
    a("color", color);
}

void ParticleSystem::SizeOverLifetimeModule::Visit(Archive& a) {
    a("enabled", enabled);
    a("size", size);
}

void MinMaxCurve::Visit(Archive& a) {
    a("mode", mode);
    a("constant", constant);
    a("constantMin", constantMin);
    a("constantMax", constantMax);
}

void ParticleSystem::MainModule::Visit(Archive& a) {
    a("duration", duration);
    a("loop", loop);
    a("startDelay", startDelay);
    a("startLifetime", startLifetime);
    a("startSpeed", startSpeed);
    a("startSize", startSize);
    a("startColor", startColor);
    a("gravityModifier", gravityModifier);
    a("simulationSpace", simulationSpace);
    a("simulationSpeed", simulationSpeed);
    a("useUnscaledTime", useUnscaledTime);
    a("playOnAwake", playOnAwake);
    a("maxParticles", maxParticles);
    a("stopAction", stopAction);
}

void ParticleSystem::Burst::Visit(Archive& a) {
    a("time", time);
    a("count", count);
}

void ParticleSystem::EmissionModule::Visit(Archive& a) {
    a("enabled", enabled);
    a("rateOverTime", rateOverTime);
    a("bursts", bursts);
}

void ParticleSystem::Visit(Archive& a) {
    a("main", main);
    a("emission", emission);
    a("colorOverLifetime", colorOverLifetime);
    a("sizeOverLifetime", sizeOverLifetime);
}

void ParticleSystem::OnEnable() {
    auto& systems = Systems();
    if (std::none_of(systems.begin(), systems.end(),
                     [this](const Ref<ParticleSystem>& s) { return s.get() == this; }))
        systems.emplace_back(this);
    // The start waits for the next UpdateAll, so a playOnAwake changed after enabling still
    // counts, and a Play or Stop before then cancels it.
    awakePending = true;
}

void ParticleSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<ParticleSystem>& s) { return !s || s.get() == this; });
    awakePending = false;
    // Set directly rather than through FinishStop, so switching a system off runs no stop action
    // or callback.
    state = State::Stopped;
    paused = false;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    std::vector<Ref<ParticleSystem>> family;
    for (ParticleSystem* p : Family(withChildren))
        family.emplace_back(p);
    for (auto& p : family) // a stop action may destroy or switch off the others
        if (p) p->StopSelf(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->state != State::Stopped) p->paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    // Held as Refs because clearing a system that has finished emitting can end it, and its stop
    // action may destroy others.
    std::vector<Ref<ParticleSystem>> family;
    for (ParticleSystem* p : Family(withChildren))
        family.emplace_back(p);
    for (auto& p : family)
        if (p) p->ClearSelf();
}

void ParticleSystem::PlaySelf() {
    awakePending = false;
    paused = false;
    // A playing system only resumes from pause and keeps its clock; from Stopped or Stopping it
    // begins again at 0, start delay included.
    if (state == State::Playing) return;
    state = State::Playing;
    delayLeft = main.startDelay;
    age = 0;
    stopAt = kNever;
    clearedAt = -kNever;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    awakePending = false;
    if (state == State::Stopped) return;
    paused = false;
    state = State::Stopping;
    // A second Stop must not move the end later: stopped at 2 and again at 3 it stays 2, or
    // particles would appear for the time between.
    stopAt = std::min(stopAt, age);
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) clearedAt = age;
    CheckStopped();
}

void ParticleSystem::ClearSelf() {
    if (state == State::Stopped) return;
    clearedAt = age;
    CheckStopped();
}

double ParticleSystem::EmissionEnd() const {
    return std::min(stopAt, main.loop ? kNever : static_cast<double>(main.duration));
}

bool ParticleSystem::isEmitting() const {
    return state == State::Playing && emission.enabled && age < EmissionEnd();
}

// An upper estimate, from the longest lifetime and the highest rate. Rate 10 and lifetime 2 at age
// 5 give 10 * (5 - 3) = 20; had emission ended at 4, 10 * (4 - 3) = 10. Bursts add whole counts.
double ParticleSystem::AliveAmount() const {
    if (state == State::Stopped || !emission.enabled) return 0;
    const double life = main.startLifetime.Max();
    const double end = EmissionEnd();
    const double emittedUntil = std::min(age, end);
    const double oldest = std::max({0.0, age - life, clearedAt});
    double amount = 0;
    if (emittedUntil > oldest) amount += emission.rateOverTime.Max() * (emittedUntil - oldest);
    const double cycle = main.duration;
    for (const Burst& b : emission.bursts) {
        // Burst k fires at k * cycle + b.time; it is alive when emitted and younger than the lifetime.
        long first = 0, last = 0;
        if (main.loop && cycle > 0) {
            // Skips cycles whose burst has died. Rounding down may begin one cycle early, which
            // the test in the loop drops: cycle 5, burst at 1, lifetime 2 and age 12 try k = 1 (at
            // 6, dead) and k = 2 (at 11, alive).
            first = std::max(0L, static_cast<long>(std::floor((age - life - b.time) / cycle)));
            last = static_cast<long>(std::floor((age - b.time) / cycle));
        }
        for (long k = first; k <= last; ++k) {
            const double at = static_cast<double>(k) * cycle + b.time;
            if (at <= age && at < end && at > age - life && at > clearedAt) amount += b.count;
        }
    }
    return amount;
}

int ParticleSystem::particleCount() const {
    const double amount = AliveAmount();
    if (amount <= kTiny) return 0;
    // Rounds up, so half a particle counts as one; the 1e-6 keeps a rounding error such as
    // 20.0000001 from becoming 21.
    return static_cast<int>(std::min<double>(main.maxParticles, std::ceil(amount - 1e-6)));
}

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.clear();
    if (state == State::Stopped || !emission.enabled || !gameObject()) return;
    const double life = main.startLifetime.Max();
    if (life <= 0) return;
    const double end = EmissionEnd();
    const double emittedUntil = std::min(age, end);
    const double oldest = std::max(age - life, clearedAt);

    // Emission times and keys of the particles that may be alive, the same ones AliveAmount counts.
    struct Birth {
        double at;
        std::uint64_t key;
    };
    std::vector<Birth> births;
    // Without the clamp a negative maxParticles would turn into a huge unsigned limit.
    const std::size_t cap = static_cast<std::size_t>(std::max(0, main.maxParticles));
    const double rate = emission.rateOverTime.Max();
    if (rate > 0 && emittedUntil > oldest) {
        // Particle k leaves at k / rate.
        const double first = std::max(0.0, std::floor(oldest * rate) + 1);
        // Begins with the first k after `oldest`: rate 10 and oldest 3 give k = 31, born at 3.1.
        // The shift leaves the key's lowest bit 0 where burst keys have 1, so the two kinds never
        // share a key.
        for (double k = first; k / rate < emittedUntil && births.size() < cap; ++k)
            births.push_back({k / rate, static_cast<std::uint64_t>(k) << 1});
    }
    const double cycle = main.duration;
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& b = emission.bursts[i];
        long firstCycle = 0, lastCycle = 0;
        if (main.loop && cycle > 0) {
            firstCycle = std::max(0L, static_cast<long>(std::floor((age - life - b.time) / cycle)));
            lastCycle = static_cast<long>(std::floor((age - b.time) / cycle));
        }
        for (long k = firstCycle; k <= lastCycle; ++k) {
            const double at = static_cast<double>(k) * cycle + b.time;
            if (!(at <= age && at < end && at > age - life && at > clearedAt)) continue;
            // The key packs cycle, burst index and particle number, so a particle gets the same
            // key on each call. Index and number must stay below 2^20 or keys could coincide.
            for (int j = 0; j < std::min(b.count, main.maxParticles); ++j)
                births.push_back(
                    {at, (((static_cast<std::uint64_t>(k) << 20 | i) << 20 | static_cast<std::uint64_t>(j))
                          << 1) |
                             1});
        }
    }
    // Over the limit the earliest births win; the stable sort keeps equal times in the order they
    // were added.
    std::stable_sort(births.begin(), births.end(),
                     [](const Birth& a, const Birth& b) { return a.at < b.at; });
    if (births.size() > cap) births.resize(cap);

    const Vector3 origin = transform()->position();
    const Vector3 gravity(0, -9.81f * main.gravityModifier, 0);
    const std::uint64_t seed = static_cast<std::uint64_t>(GetInstanceID()) << 44;
    out.reserve(births.size());
    for (const Birth& birth : births) {
        // The factor 8 leaves room for eight draws a particle. Each property uses its own n, so
        // that size, say, does not follow speed.
        auto random = [&](std::uint64_t n) { return Hash01(seed ^ (birth.key * 8 + n)); };
        const float lifetime = main.startLifetime.Evaluate(random(0));
        const float t = static_cast<float>(age - birth.at);
        // Births were picked by the longest lifetime; a particle that drew a shorter one ends
        // here. The zero test also guards the division below.
        if (lifetime <= 0 || t >= lifetime) continue;
        // An even z with an even angle spreads directions evenly over the sphere; two even angles
        // would crowd the poles.
        const float z = 2 * random(1) - 1, phi = 2 * Mathf::PI * random(2);
        const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        const Vector3 direction(ring * std::cos(phi), ring * std::sin(phi), z);
        const float normalisedAge = t / lifetime;
        Particle p;
        // Worked out from the birth time, not stepped, so the frame rate does not bend the path:
        // speed 5, gravityModifier 1 and t = 2 give 10 units along the direction and 19.62 down.
        p.position =
            origin + direction * (main.startSpeed.Evaluate(random(3)) * t) + gravity * (0.5f * t * t);
        p.size = main.startSize.Evaluate(random(4));
        p.color = main.startColor;
        if (sizeOverLifetime.enabled) p.size *= sizeOverLifetime.size.Evaluate(normalisedAge);
        if (colorOverLifetime.enabled) p.color = p.color * colorOverLifetime.color.Evaluate(normalisedAge);
        out.push_back(p);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (state != State::Stopped) return true;
    if (!withChildren || !gameObject()) return false;
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (p->state != State::Stopped) return true;
    return false;
}

float ParticleSystem::time() const {
    if (state == State::Stopped || main.duration <= 0) return 0;
    const double d = main.duration;
    // With duration 5 at age 12, a looping system gives 2 and any other 5.
    return static_cast<float>(main.loop ? std::fmod(age, d) : std::min(age, d));
}

void ParticleSystem::Simulate(float dt) {
    if (state == State::Stopped || paused || dt <= 0) return;
    double step = dt;
    if (delayLeft > 0) {
        delayLeft -= step;
        if (delayLeft > 0) return;
        // Time beyond the delay goes to the clock: 0.05 left and a step of 0.2 advance it by 0.15.
        step = -delayLeft;
        delayLeft = 0;
    }
    age += step;
    CheckStopped();
}

void ParticleSystem::CheckStopped() {
    // A looping system gets past this only after a Stop. Without looping, a steady rate with
    // duration 5 and lifetime 2 ends at age 7.
    if (state == State::Stopped || delayLeft > 0 || age < EmissionEnd()) return;
    if (AliveAmount() > kTiny) return;
    // Has to stay the last act here and in the callers, as the stop action may destroy this
    // system.
    FinishStop();
}

void ParticleSystem::FinishStop() {
    // Set before the action runs, so a listener that calls Play starts a new run which nothing
    // here overwrites.
    state = State::Stopped;
    paused = false;
    GameObject* go = gameObject();
    switch (main.stopAction) {
    case ParticleSystemStopAction::None:
        break;
    case ParticleSystemStopAction::Disable:
        if (go) go->SetActive(false);
        break;
    case ParticleSystemStopAction::Destroy:
        if (go) Destroy(go);
        break;
    case ParticleSystemStopAction::Callback: {
        // Listeners may destroy this system or each other; the Refs then read null and are
        // skipped, onStopped included.
        Ref<ParticleSystem> self(this);
        std::vector<Ref<Behaviour>> listeners;
        if (go)
            for (Behaviour* b : go->GetComponents<Behaviour>())
                if (dynamic_cast<IParticleSystemStoppedHandler*>(b)) listeners.emplace_back(b);
        for (const Ref<Behaviour>& b : listeners)
            if (b) dynamic_cast<IParticleSystemStoppedHandler*>(b.get())->OnParticleSystemStopped();
        if (self) onStopped.Invoke();
        break;
    }
    }
}

void ParticleSystem::UpdateAll() {
    // A copy, because stop actions can switch systems on or off and so change the list during the
    // loop. A system enabled meanwhile waits for the next pass.
    const std::vector<Ref<ParticleSystem>> snapshot = Systems();
    for (const Ref<ParticleSystem>& s : snapshot) {
        if (!s || !s->isActiveAndEnabled()) continue;
        if (s->awakePending) {
            s->awakePending = false;
            if (s->main.playOnAwake && s->state == State::Stopped) s->PlaySelf();
        }
        const float dt = s->main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        s->Simulate(dt * s->main.simulationSpeed);
    }
}

} // namespace engine
