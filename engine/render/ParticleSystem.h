#pragma once
// A particle system stand-in: it keeps the play state and the timing of emission and particle lifetimes
// (a coarse particle count), and reports when it has stopped. Its ParticleSystemRenderer draws the
// particles that timing implies (GetParticles) as billboards.
//
// Timing, in game time (unscaled with main.useUnscaledTime) times main.simulationSpeed:
// - Play starts emission after main.startDelay; it emits for main.duration, or until stopped when looping.
// - Particles live main.startLifetime (its largest value). Once emission has ended and the last particle
//   is gone, the system has fully stopped: main.stopAction then runs (Callback: OnParticleSystemStopped on
//   the behaviours of its object that implement IParticleSystemStoppedHandler, then onStopped).
// - Stop(StopEmitting) ends emission and lets the particles live out; StopEmittingAndClear removes them,
//   so the system stops within the call.
// - main.playOnAwake: the system starts at the first particle stage after its object becomes active
//   (so a creation handler of the same object may still turn it off). Deactivation stops and clears it
//   without a stop action.
// The frame stage (FrameStage::Tweens, after the tweens) advances every active system once a frame.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <limits>
#include <vector>

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

// A value given as a constant or a range between two constants.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constant(max), constantMin(min), constantMax(max) {}

    // The value at `lerp` (0..1) between the two constants; the constant itself otherwise.
    float Evaluate(float lerp) const {
        return mode == ParticleSystemCurveMode::TwoConstants ? Mathf::Lerp(constantMin, constantMax, lerp)
                                                             : constant;
    }
    // The largest value it can take.
    float Max() const {
        return mode == ParticleSystemCurveMode::Constant ? constant : Mathf::Max(constantMin, constantMax);
    }

    void Visit(Archive& a);
};

// Colours over 0..1, blended linearly between keys (sorted by time); white without keys.
struct Gradient {
    struct Key {
        float time = 0;
        Color color = Color::white;
        void Visit(Archive& a);
    };
    std::vector<Key> keys;

    Color Evaluate(float t) const;
    void Visit(Archive& a);
};

// Values over 0..1, blended linearly between keys (sorted by time); 1 without keys.
struct KeyedCurve {
    struct Key {
        float time = 0;
        float value = 1;
        void Visit(Archive& a);
    };
    std::vector<Key> keys;

    float Evaluate(float t) const;
    void Visit(Archive& a);
};

class ParticleSystem;

// Behaviours of a particle system's object implement this to hear that it has stopped
// (main.stopAction Callback).
class IParticleSystemStoppedHandler {
public:
    virtual ~IParticleSystemStoppedHandler() = default;
    virtual void OnParticleSystemStopped() = 0;
};

class ParticleSystem : public Behaviour {
public:
    COMPONENT_TYPE(ParticleSystem)

    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        MinMaxCurve startLifetime = 5;
        MinMaxCurve startSpeed = 5;
        MinMaxCurve startSize = 1;
        Color startColor = Color::white;
        float gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

        void Visit(Archive& a);
    };
    struct Burst {
        float time = 0;
        int count = 30;
        void Visit(Archive& a);
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10; // particles a second
        std::vector<Burst> bursts;     // within each cycle of main.duration
        void Visit(Archive& a);
    };

    // Multiplies each particle's start colour over its lifetime.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
        void Visit(Archive& a);
    };
    // Multiplies each particle's start size over its lifetime.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        KeyedCurve size;
        void Visit(Archive& a);
    };

    MainModule main;
    EmissionModule emission;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    // Raised after the behaviours' OnParticleSystemStopped, when main.stopAction is Callback.
    Event<> onStopped;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the particles alive now (emission goes on).
    void Clear(bool withChildren = true);

    // Playing and not paused (also while the last particles of a finished, non-looping run live out).
    bool isPlaying() const { return state == State::Playing && !paused; }
    bool isPaused() const { return paused; }
    // Stop() was asked for or the system has fully stopped.
    bool isStopped() const { return state != State::Playing; }
    bool isEmitting() const;
    // Particles remain or emission goes on.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const;
    // Position in the current cycle, 0..duration.
    float time() const;

    struct Particle {
        Vector3 position; // world space
        float size = 1;
        Color color = Color::white;
    };
    // The particles alive now, as the emission timing places them: each leaves the system's position in
    // a direction of its own at its start speed, falls by main.gravityModifier and takes its colour and
    // size over its lifetime. Start values given as two constants vary per particle. Both simulation
    // spaces place the particles around the system's current position. Oldest first, at most
    // main.maxParticles; none while stopped or with a lifetime of 0 or less.
    void GetParticles(std::vector<Particle>& out) const;

    // Advances the system by `dt` of its own time (the frame stage calls it with the frame's delta).
    void Simulate(float dt);
    // The frame stage: every active system, once.
    static void UpdateAll();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Stopping };
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    std::vector<ParticleSystem*> Family(bool withChildren);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void ClearSelf();
    double EmissionEnd() const;
    // Particles alive now, as a fraction of the emission rate's steady count.
    double AliveAmount() const;
    // Fully stopped: runs the stop action.
    void CheckStopped();
    void FinishStop();

    State state = State::Stopped;
    bool paused = false;
    bool awakePending = false;
    double delayLeft = 0;
    double age = 0;             // emission time since the start delay
    double stopAt = kNever;     // age at which Stop ended emission
    double clearedAt = -kNever; // particles emitted at or before this age are gone
};

// Draws the particles of the system on its object as billboards facing the camera, in its first
// material (a plain white one when it has none).
class ParticleSystemRenderer : public Renderer {
public:
    COMPONENT_TYPE(ParticleSystemRenderer)
    ParticleSystemRenderer() { proxy = RenderWorld::AddRenderer(this, DrawKind::Particles); }
};

} // namespace engine
