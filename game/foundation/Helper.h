#pragma once
// Small static routines: the pointer-over-UI test by layer, the day of the week, localized text with
// fallbacks, and parsing, angle, time-text, progression and view helpers.
#include "game/Common.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A named group of sprites for the vertex report. Each sprite is drawn as a quad unless its mesh has
// another vertex count.
struct SpriteAtlas {
    struct Entry {
        const Sprite* sprite = nullptr; // null: a missing sprite, left out of the sum
        int vertexCount = 4;
    };
    std::string name;
    std::vector<Entry> sprites;
};

class Helper {
public:
    // ---- used by the game

    // Whether any UI element under the pointer (the mouse, or the first finger) is on `layer`. False
    // without a current event system.
    static bool IsOverUI(int layer = 5);
    // `initDate` moved to `dayOfWeek` of its own week (Sunday first), the weekday read in the local
    // calendar: a UTC date is taken to local time first, any other kind is read as it is. Time of day and
    // kind are kept.
    static DateTime GetDayOfTheWeek(const DateTime& initDate, DayOfWeek dayOfWeek);
    // The localized text of `key`; `defaultText` when that is empty; `key` when both are.
    static std::string GetTranslation(const std::string& key, const std::string& defaultText = "");

    // ---- parsing; failures are logged, never thrown

    // 0 for an empty text; commas read as decimal points; a text that is not a number logs an error and
    // gives 0.
    static float ParseFloat(const std::string& data);
    // A decimal integer (spaces and a sign allowed); otherwise logs "Wrong Input " and gives 0.
    static int ParseInt(const std::string& data);
    // "true" or "false" in any case, spaces around allowed; otherwise logs "Wrong Input" and gives false.
    static bool ParseBool(const std::string& data);

    // ---- numbers

    // `number` cut toward zero to `digital` decimals.
    static float RountToFloat(float number, int digital = 0);
    // `f` cut toward zero to two decimals.
    static float GetFloat2(float f);
    // True when a random value in [0, totalRange] is below `minRange`.
    static bool RandomPiority(float minRange, float totalRange);
    // The y at `x` on the line through both points.
    static float GetYOfPointInLine(const Vector2& firstPoint, const Vector2& secondPoint, float x);
    // Seconds of startDay - endDay (positive when startDay is later).
    static double TotalSecond(const DateTime& startDay, const DateTime& endDay);
    static std::int64_t TotalArithmeticProgression(std::int64_t firstNum, std::int64_t step, std::int64_t amount);
    // firstNum * (step^amount - 1) / (step - 1); firstNum * amount when step is 1.
    static float TotalGeometricProgression(float firstNum, float step, float amount);

    // ---- angles, in degrees

    static float Cos(float angle);
    static float Sin(float angle);
    // (cos angle, sin angle, 0).
    static Vector3 GetDirectionFromAngle(float angle);
    static Vector3 GetPositionFromAngle(const Vector3& startPos, float angle, float distance);
    // Heading in the horizontal plane: 0 along +z, 90 along +x, clockwise from above, in [0, 360), cut to
    // two decimals.
    static float getAngle(const Vector3& dir);
    // The same in the plane: 0 along +y, 90 along +x.
    static float getAngle(float x, float y);

    // ---- time texts

    // "DDd:HHh" with days, else "HHh:MMm" with hours, else "MM:SS".
    static std::string ConvertTimer(double time);
    // "MM:SS" (minutes 0 to 59, hours dropped).
    static std::string ParseTime(float time);

    // ---- views

    // Whether (x, y, 0) falls outside the main camera's viewport; true without a main camera.
    static bool IsOutOfView(const Vector2& position);
    // Whether the sprite's own bounds, seen by `camera`, lie off the viewport (see the .cpp); false
    // without a sprite or a camera.
    static bool IsOffScreen(const Sprite* sprite, const Camera* camera);

    // ---- others

    static std::string GetPricePack(const std::string& id);
    // A percentage. There is no Android runtime here, so this is the other platforms' answer: 100.
    static float GetBatteryLevel();

    // Waits `time` seconds (scaled game time, or real time without scaleTime), then calls delayDone.
    // The caller starts it.
    static Routine IEDelay(float time, std::function<void()> delayDone, bool scaleTime = true);
    // Tests `predicate` once a frame until it holds, then calls delayDone. The caller starts it.
    static Routine IEWaitUntil(std::function<bool()> predicate, std::function<void()> delayDone);

    // Logs "{name}: {vertices}" per atlas, as a warning above kAtlasVertexWarning.
    static void CalculatorVerticalAtlast(const std::vector<SpriteAtlas>& sprAtl);
    static constexpr int kAtlasVertexWarning = 6000;
};
