/*
 * Exercises slash-separated lookups of nested profile values, the laying of a loaded file over the
 * values already there, and the refusal of files that are missing or hold no object.
 */
#include "EngineFixture.h"
#include "platform/profile/DeviceProfile.h"

#include <fstream>

namespace {

using platform::DeviceProfile;

class DeviceProfileTest : public EngineTest {};

TEST_F(DeviceProfileTest, DefaultsComeFromContentAndAFileOverlaysThem) {
    // The fallback passed here differs from the expected value, so a lookup that finds nothing
    // cannot pass as a hit.
    EXPECT_TRUE(DeviceProfile::Value("network", false));
    EXPECT_EQ(DeviceProfile::Value<std::string>("analytics/fetch", ""), "completed");
    auto file = dataDir / "profile.json";
    {
        // The stream has its own block so that its destructor flushes and closes the file before
        // Load reads it.
        std::ofstream f(file);
        f << R"({"network": false, "analytics": {"fetch": "faulted"}, "store": {"outcomes": {"no_ads": "cancel"}}})";
    }
    std::string error;
    ASSERT_TRUE(DeviceProfile::Load(file, &error)) << error;
    EXPECT_FALSE(DeviceProfile::Value("network", true));
    // Objects merge member by member: the latency stays, the fetch outcome is replaced.
    EXPECT_EQ(DeviceProfile::Value<std::string>("analytics/fetch", ""), "faulted");
    EXPECT_EQ(DeviceProfile::Value("analytics/latency_frames", 0), 30);
    EXPECT_EQ(DeviceProfile::Value<std::string>("store/outcomes/no_ads", ""), "cancel");
    EXPECT_EQ(DeviceProfile::Value("store/missing", 7), 7);

    // A number an int cannot hold gives the fallback.
    DeviceProfile::Overlay(DeviceProfile::Json::parse(R"({"analytics": {"latency_frames": 1e300}})"));
    EXPECT_EQ(DeviceProfile::Value("analytics/latency_frames", 30), 30);
}

TEST_F(DeviceProfileTest, UnreadableOrNonObjectProfilesAreRefused) {
    auto bad = dataDir / "bad.json";
    {
        std::ofstream f(bad);
        // This is valid JSON with an array at the root, so the refusal rests on the root's type
        // and not on parsing.
        f << "[1, 2]";
    }
    std::string error;
    EXPECT_FALSE(DeviceProfile::Load(bad, &error));
    EXPECT_NE(error.find("object"), std::string::npos);
    EXPECT_FALSE(DeviceProfile::Load(dataDir / "absent.json", &error));
}

} // namespace
