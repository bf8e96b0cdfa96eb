#pragma once
// Frame time. Deltas are 32-bit floats; running times are kept in doubles and read as floats.

namespace engine {

class Time {
public:
    static inline float deltaTime = 0;          // scaled frame time
    static inline float unscaledDeltaTime = 0;  // real (or stepped) frame time
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f; // caps the fixed steps of one frame
    static inline int targetFrameRate = -1;
    static inline int frameCount = 0;            // frames started so far; 0 during the first frame
    static inline double timeAsDouble = 0;       // scaled time since start
    static inline double unscaledTimeAsDouble = 0;
    static inline double fixedTimeAsDouble = 0;
    static inline bool inFixedTimeStep = false;

    static float time() { return static_cast<float>(timeAsDouble); }
    static float unscaledTime() { return static_cast<float>(unscaledTimeAsDouble); }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTimeAsDouble); }
    static double realtimeSinceStartupAsDouble() { return unscaledTimeAsDouble; }
    static float fixedTime() { return static_cast<float>(fixedTimeAsDouble); }

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        targetFrameRate = -1;
        frameCount = 0;
        timeAsDouble = unscaledTimeAsDouble = fixedTimeAsDouble = 0;
        inFixedTimeStep = false;
    }
};

} // namespace engine
