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
} // namespace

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
}

void ParticleSystem::OnEnable() {
    auto& systems = Systems();
    if (std::none_of(systems.begin(), systems.end(),
                     [this](const Ref<ParticleSystem>& s) { return s.get() == this; }))
        systems.emplace_back(this);
    awakePending = true;
}

void ParticleSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<ParticleSystem>& s) { return !s || s.get() == this; });
    awakePending = false;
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
    std::vector<Ref<ParticleSystem>> family;
    for (ParticleSystem* p : Family(withChildren))
        family.emplace_back(p);
    for (auto& p : family)
        if (p) p->ClearSelf();
}

void ParticleSystem::PlaySelf() {
    awakePending = false;
    paused = false;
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
    return static_cast<int>(std::min<double>(main.maxParticles, std::ceil(amount - 1e-6)));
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
    return static_cast<float>(main.loop ? std::fmod(age, d) : std::min(age, d));
}

void ParticleSystem::Simulate(float dt) {
    if (state == State::Stopped || paused || dt <= 0) return;
    double step = dt;
    if (delayLeft > 0) {
        delayLeft -= step;
        if (delayLeft > 0) return;
        step = -delayLeft;
        delayLeft = 0;
    }
    age += step;
    CheckStopped();
}

void ParticleSystem::CheckStopped() {
    if (state == State::Stopped || delayLeft > 0 || age < EmissionEnd()) return;
    if (AliveAmount() > kTiny) return;
    FinishStop();
}

void ParticleSystem::FinishStop() {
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
