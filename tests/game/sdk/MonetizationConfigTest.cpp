// The monetisation asset's link check and link opening, and the dormant campaign configuration.
#include "game/sdk/MonetizationConfig.h"
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "game/sdk/ConfigDataFirestore.h"
#include "game/sdk/FireBaseRemoteConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/browser/Browser.h"

#include <string>
#include <vector>

using namespace engine;
using Kestro::Monetization::MonetizationConfig;

namespace {

// Adds nothing to EngineTest; it gives these tests their own suite name and a fresh engine each.
class MonetizationConfigTest : public EngineTest {};

TEST_F(MonetizationConfigTest, LinkCheck) {
    const struct {
        const char* url;
        bool valid;
    } cases[] = {
        {"", true},
        {"https://example.com/privacy", true},
        {"HTTP://EXAMPLE.COM/TERMS", true},
        {"ftp://files.example.com/a.txt", true},
        {"https://ab", true},
        {"https://a", false},
        {"https://", false},
        {"https://.example.com", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"example.com/privacy", false},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonetizationConfig::IsValidURL(c.url), c.valid) << '"' << c.url << '"';
}

TEST_F(MonetizationConfigTest, OnlyValidLinksAreOpened) {
    MonetizationConfig config;
    // No link has been assigned yet, so this opens the one the config is built with.
    config.OpenPrivacyLink();
    config.TermsOfUseLink = "www.example.com/terms";
    LogCapture log;
    config.OpenTermsLink();
    EXPECT_EQ(platform::Browser::Opened(), (std::vector<std::string>{"https://example.com/privacy"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Terms of Use Link không phải là URL hợp lệ."));
    // An empty link passes IsValidURL, so opening needs its own check for it; the count stays at
    // 1.
    config.PrivacyLink = "";
    config.OpenPrivacyLink();
    EXPECT_EQ(platform::Browser::Opened().size(), 1u) << "an empty link opens nothing";
}

TEST_F(MonetizationConfigTest, CampaignsMapToTheirGroupsAndUnreadableTextsKeepTheLastGood) {
    ConfigDataFirestore config;
    // The default is used only when there are no groups at all. With groups loaded, an unknown
    // campaign gets group_0, not "fallback".
    config.configDefault.Name = "fallback";
    config.InitData(); // the built-in texts: the values are not open yet
    ASSERT_EQ(config.dictInfoConfig.size(), 3u);
    const struct {
        const char* campaign;
        const char* group;
        bool buyAds;
    } cases[] = {
        {"101_fb_cpi_20250105", "group_0", true},
        {"201_fb_roas_20250203", "group_1", true},
        {"304_ul_aeo_20250308", "group_2", false},
        {"unknown", "group_0", true},
    };
    for (const auto& c : cases) {
        const InfoConfigData info = config.GetInfo(c.campaign);
        EXPECT_EQ(info.Name, c.group) << c.campaign;
        EXPECT_EQ(info.IsBuyADs, c.buyAds) << c.campaign;
    }

    // Two kinds of unreadable text: the first is not JSON, the second is valid JSON of the wrong
    // shape.
    platform::RemoteValues::Overlay({{"CONFIG_LIST_INFO_CAMPAIN", "{not json"}, {"CONFIG_LIST_NAME", "[1]"}});
    Kestro::SDK::FireBaseRemoteConfig::FetchDataReal();
    // The frame limit turns a fetch that does not finish into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 200 && !Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess(); ++i)
        Frame();
    ASSERT_TRUE(Kestro::SDK::FireBaseRemoteConfig::IsInitSuccess());
    LogCapture log;
    config.InitData();
    int errors = 0;
    // Each matching line adds 1. The whole text must be equal, so other errors are not counted.
    for (const LogLine& l : log.Lines())
        errors += l.level == LogLevel::Error && l.text == "LOI NAY";
    // One error per text: failing on the first must not stop the second from being tried, and
    // neither may empty the groups already loaded.
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(config.dictInfoConfig.size(), 3u);
    EXPECT_EQ(config.GetInfo("304_ul_aeo_20250308").Name, "group_2");

    // Only an empty dictionary brings out configDefault, even for a campaign that had a group
    // before.
    config.dictInfoConfig.clear();
    EXPECT_EQ(config.GetInfo("201_fb_roas_20250203").Name, "fallback");
}

} // namespace
