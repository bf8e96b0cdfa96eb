// A scripted session of ads through the providers the start-up scene registers under the facade, over
// their stand-in networks: fills and no fills, early closes, display failures, requests made while
// another ad is still up, and the no-ads flags. Every request handed to a provider finishes exactly
// once, and only a watched rewarded ad pays its reward.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/core/Trace.h"
#include "game/sdk/AdManager.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Kestro::Monetization::Ads;
using Kestro::SDK::KestroSDKManager;
using Json = platform::DeviceProfile::Json;

namespace {

enum class Ask { Interstitial, Rewarded, AppOpen, NoAds, NoAdsInter, NoAdsVip, Wait };

struct Step {
    const char* note;
    Json networks; // profile changes made first: {"max": {...}, ...}
    Ask ask;
    const char* placement;
    int framesAfter;      // before the next step; shorter than the ad's run, the next request overlaps it
    const char* servedBy; // the provider expected to take the request; "" for refused
    bool reward;
};

constexpr int kShowFrames = 10;    // mediation, client and second network ads
constexpr int kNativeFrames = 300; // a watched native ad
constexpr int kNativeReload = 90;  // a native slot loads again 1 s after its close
constexpr const char* kNative = "native_ads";
constexpr const char* kMax = "AppLovin_MAX";
constexpr const char* kPangle = "pangle_mediation";
constexpr const char* kAdmob = "Admob";
const Json kWatched = {{"show_end", "watched"}};
const Json kEarly = {{"show_end", "closed_early"}};
const Json kFails = {{"show_end", "display_failed"}};
const Json kFill = {{"fill_rate", 1}};
const Json kNoFill = {{"fill_rate", 0}};

// clang-format off
const std::vector<Step> kSession = {
    {"native interstitial", {},
     Ask::Interstitial, "lose_placement", kNativeFrames + 5, kNative, false},
    {"mediation rewarded, watched", {},
     Ask::Rewarded, "win_level_x2", 20, kMax, true},
    {"mediation rewarded, closed before its reward", {{"max", kEarly}},
     Ask::Rewarded, "buy_item_merge", 20, kMax, false},
    {"mediation rewarded, display fails", {{"max", kFails}},
     Ask::Rewarded, "rw_ads_refill_heart", 20, kMax, false},
    {"native interstitial, display fails", {{"max", kWatched}, {"native", kFails}},
     Ask::Interstitial, "lose_placement", 20, kNative, false},
    {"wait for the native slot's reload", {{"native", kWatched}},
     Ask::Wait, "", kNativeReload, "", false},
    // Overlaps: a rewarded mediation ad with a native interstitial over it and an app-open ad refused.
    {"mediation rewarded, left up", {},
     Ask::Rewarded, "rw_ads_revive_boss", 3, kMax, true},
    {"native interstitial over it", {},
     Ask::Interstitial, "win_placement", 3, kNative, false},
    {"app-open while both are up", {},
     Ask::AppOpen, "game_pause", kNativeFrames + kNativeReload, "", false},
    // Overlaps on one network: a mediation interstitial with a mediation rewarded ad over it.
    {"native interstitial, its reload fails", {{"native", kNoFill}},
     Ask::Interstitial, "lose_placement", kNativeFrames + 5, kNative, false},
    {"mediation interstitial, left up", {},
     Ask::Interstitial, "win_placement", 3, kMax, false},
    {"mediation rewarded over it", {},
     Ask::Rewarded, "chose_weapon_boss", 3, kMax, true},
    {"second network rewarded over both", {},
     Ask::Rewarded, "rw_ads_weapon_bonus", 30, kPangle, true},
    // Load failures: the mediation network stops filling, the second network takes over, then it stops too.
    {"mediation rewarded, its reload fails", {{"max", kNoFill}},
     Ask::Rewarded, "win_level_x2", 20, kMax, true},
    {"mediation interstitial, its reload fails", {},
     Ask::Interstitial, "lose_placement", 20, kMax, false},
    {"second network rewarded", {},
     Ask::Rewarded, "buy_item_merge", 20, kPangle, true},
    {"second network closed before its reward", {{"pangle", kEarly}},
     Ask::Rewarded, "buy_item_merge", 20, kPangle, false},
    {"second network display fails", {{"pangle", kFails}},
     Ask::Rewarded, "rw_ads_refill_heart", 20, kPangle, false},
    {"second network interstitial, reload fails", {{"pangle", {{"show_end", "watched"}, {"fill_rate", 0}}}},
     Ask::Interstitial, "lose_placement", 20, kPangle, false},
    {"second network rewarded, its reload fails", {},
     Ask::Rewarded, "buy_item_merge", 20, kPangle, true},
    {"no rewarded ad left", {},
     Ask::Rewarded, "buy_item_merge", 20, "", false},
    {"no interstitial left", {},
     Ask::Interstitial, "lose_placement", 20, "", false},
    {"app-open from the client", {},
     Ask::AppOpen, "game_pause", 20, kAdmob, false},
    {"the networks fill again", {{"max", kFill}, {"pangle", kFill}, {"native", kFill}},
     Ask::Wait, "", 60 * 70, "", false},
    // The no-ads flags: only the no-ads purchase stops interstitials and app-open ads.
    {"no interstitials bought", {},
     Ask::NoAdsInter, "", 1, "", false},
    {"VIP bought", {},
     Ask::NoAdsVip, "", 1, "", false},
    {"interstitial still shown", {},
     Ask::Interstitial, "lose_placement", kNativeFrames + 5, kNative, false},
    {"no ads bought", {},
     Ask::NoAds, "", 1, "", false},
    {"interstitial refused", {},
     Ask::Interstitial, "win_placement", 1, "", false},
    {"app-open refused", {},
     Ask::AppOpen, "game_pause", 1, "", false},
    {"rewarded still shown", {},
     Ask::Rewarded, "win_level_x2", 20, kMax, true},
};
// clang-format on

struct Outcome {
    int start = 0, finish = 0, reward = 0;
    bool rewardBeforeFinish = true;
    std::string servedBy;
};

class AdSessionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
        const Json net = {{"load_latency_frames", 2}, {"show_frames", kShowFrames}, {"refresh_frames", 600}};
        platform::DeviceProfile::Overlay(
            {{"analytics", {{"latency_frames", 2}}},
             {"ads",
              {{"max", net}, {"admob", net}, {"pangle", net}, {"native", {{"load_latency_frames", 2}}}}}});
        platform::RemoteValues::Overlay({{"inter_ads_capping", "0"}}); // interstitials back to back
        traceSink = Trace::AddSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        Trace::RemoveSink(traceSink);
        EngineTest::TearDown();
    }
    int TraceCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : trace)
            n += l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0;
        return n;
    }

    std::vector<std::string> trace;
    int traceSink = -1;
};

TEST_F(AdSessionTest, EveryRequestHandedToAProviderFinishesOnceAndOnlyWatchedRewardedAdsPay) {
    SceneManager::LoadSceneAsync("Boot", LoadSceneMode::Single);
    Frame();
    KestroSDKManager* sdk = KestroSDKManager::Instance();
    ASSERT_NE(sdk, nullptr);
    AdManager* ads = sdk->AdsManager();
    ASSERT_NE(ads, nullptr);
    Frames(60 * 41); // consent, the providers, the start-up app-open ad and the first interstitial delay
    ASSERT_TRUE(ads->ProvidersStarted());
    std::vector<std::string> names;
    for (const auto& p : ads->adProviders)
        names.push_back(p.get()->ProviderName());
    EXPECT_EQ(names, (std::vector<std::string>{kNative, kAdmob, kMax, kPangle, "ingame_ads"}));

    std::string shownBy;
    AdManager::OnAdShown.Add([&shownBy](AdsType, const std::string&, const std::string& p) { shownBy = p; });
    LogCapture log;
    std::vector<std::unique_ptr<Outcome>> outcomes;
    std::vector<std::string> placements;
    for (std::size_t i = 0; i < kSession.size(); ++i) {
        const Step& s = kSession[i];
        for (const auto& [network, values] : s.networks.items())
            platform::DeviceProfile::Overlay({{"ads", {{network, values}}}});
        auto o = std::make_unique<Outcome>();
        Outcome* out = o.get();
        // Each request's own placement, so the trace tells the requests apart.
        const std::string placement = std::string(s.placement) + "_" + std::to_string(i);
        placements.push_back(placement);
        auto start = [out] { ++out->start; };
        auto finish = [out] { ++out->finish; };
        auto reward = [out] {
            ++out->reward;
            out->rewardBeforeFinish = out->finish == 0;
        };
        shownBy.clear();
        switch (s.ask) {
        case Ask::Interstitial:
            ads->ShowInterstitialAd(placement, start, finish);
            break;
        case Ask::Rewarded:
            ads->ShowRewardedAds(placement, reward, start, finish);
            break;
        case Ask::AppOpen:
            ads->ShowAOA(placement);
            break;
        case Ask::NoAds:
            sdk->SetNoAds(true);
            break;
        case Ask::NoAdsInter:
            sdk->SetNoAdsInter(true);
            break;
        case Ask::NoAdsVip:
            sdk->SetNoAdsVip(true);
            break;
        case Ask::Wait:
            break;
        }
        out->servedBy = shownBy;
        outcomes.push_back(std::move(o));
        Frames(s.framesAfter);
    }
    Frames(kNativeFrames + 60); // everything still up closes

    for (std::size_t i = 0; i < kSession.size(); ++i) {
        const Step& s = kSession[i];
        const Outcome& o = *outcomes[i];
        if (s.ask != Ask::Interstitial && s.ask != Ask::Rewarded && s.ask != Ask::AppOpen) continue;
        SCOPED_TRACE(std::to_string(i) + ": " + s.note);
        const bool handed = *s.servedBy != 0;
        EXPECT_EQ(o.servedBy, s.servedBy);
        const std::string kind = AdTraceKind(s.ask == Ask::Interstitial ? AdsType::Interstitial
                                             : s.ask == Ask::Rewarded   ? AdsType::Rewarded
                                                                        : AdsType::AOA);
        const std::string line = "ad " + kind + " " + placements[i] + " ";
        EXPECT_EQ(TraceCount(line + "shown"), handed ? 1 : 0);
        EXPECT_EQ(TraceCount(line + "finished"), handed ? 1 : 0);
        EXPECT_EQ(TraceCount(line + "refused"), handed ? 0 : 1);
        EXPECT_EQ(o.start, handed && s.ask != Ask::AppOpen ? 1 : 0);
        // A refused interstitial still hears its finish; a refused rewarded request hears nothing.
        EXPECT_EQ(o.finish, s.ask == Ask::Interstitial || (handed && s.ask == Ask::Rewarded) ? 1 : 0);
        EXPECT_EQ(o.reward, s.reward ? 1 : 0);
        EXPECT_TRUE(o.rewardBeforeFinish);
    }
    EXPECT_FALSE(ads->IsWatchingFullscreenAds());
    EXPECT_FALSE(log.Contains("[AdManager] ignored")) << "every report found its request";
}

} // namespace
