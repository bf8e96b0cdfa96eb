#pragma once
// Vibration of the device. The local implementation vibrates nothing and records every call, so tests
// and the headless app can see what was asked.
#include <memory>
#include <vector>

namespace platform {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Rigid,
    Soft
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Init() = 0;
    virtual bool IsSupported() const = 0;
    virtual void Vibrate(long milliseconds) = 0;
    virtual void Vibrate(HapticPattern pattern) = 0;
    virtual void Cancel() = 0;
};

struct HapticCall {
    enum class Kind { Init, Duration, Pattern, Cancel };
    Kind kind = Kind::Init;
    long milliseconds = 0;                            // Duration
    HapticPattern pattern = HapticPattern::Selection; // Pattern
};

class LocalHaptics : public IHaptics {
public:
    void Init() override { calls.push_back({HapticCall::Kind::Init}); }
    bool IsSupported() const override { return true; }
    void Vibrate(long milliseconds) override { calls.push_back({HapticCall::Kind::Duration, milliseconds}); }
    void Vibrate(HapticPattern pattern) override { calls.push_back({HapticCall::Kind::Pattern, 0, pattern}); }
    void Cancel() override { calls.push_back({HapticCall::Kind::Cancel}); }

    const std::vector<HapticCall>& Calls() const { return calls; }
    // Total milliseconds of duration vibrations asked for.
    long TotalMilliseconds() const;
    void ClearCalls() { calls.clear(); }

private:
    std::vector<HapticCall> calls;
};

class Haptics {
public:
    // The service in use: a LocalHaptics unless another was installed.
    static IHaptics& Instance();
    static void Install(std::unique_ptr<IHaptics> haptics);
    // The local implementation when it is the one in use, else null.
    static LocalHaptics* Local();
    // A fresh LocalHaptics (static reset).
    static void Reset();
};

} // namespace platform
