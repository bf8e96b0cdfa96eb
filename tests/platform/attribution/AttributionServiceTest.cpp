// The local attribution service: every call recorded, events and revenue lines in attribution.jsonl,
// and a replacement service taking over.
#include "platform/attribution/Attribution.h"
#include "EngineFixture.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

class AttributionServiceTest : public EngineTest {
protected:
    // Uses ordered_json because the plain json type sorts object keys, which would hide the
    // written order. A malformed line throws and fails the test.
    std::vector<nlohmann::ordered_json> Lines() {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(LocalAttributionService::LogFile());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
};

TEST_F(AttributionServiceTest, RecordsEveryCallAndWritesOnlyEventsAndRevenue) {
    auto* local = Attribution::Local();
    ASSERT_NE(local, nullptr);
    // Empty before the SDK calls below and filled after them.
    EXPECT_EQ(local->InstallId(), "");
    local->SetIsDebug(false);
    local->InitSdk("", "app", nullptr);
    local->StartSdk();
    local->SendEvent("e", {{"b", "2"}, {"a", "1"}});
    local->LogAdRevenue({"net", MediationNetwork::DirectMonetization, "USD", 1.5}, {{"z", "1"}, {"y", "2"}});
    EXPECT_FALSE(local->InstallId().empty());
    // Five calls were made; reading InstallId is not recorded as one.
    EXPECT_EQ(local->Calls().size(), 5u);
    EXPECT_EQ(local->Count(AttributionCall::Kind::SendEvent), 1);
    EXPECT_EQ(local->Calls()[1].name, ""); // the dev key as given

    auto lines = Lines();
    // Debug mode, initialisation and start leave no line, so the five recorded calls give two
    // lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"b":"2","a":"1"})"); // order kept
    EXPECT_EQ(lines[1]["kind"], "revenue");
    EXPECT_EQ(lines[1]["mediation_network"], "DirectMonetization");
    EXPECT_EQ(lines[1]["additional"].dump(), R"({"z":"1","y":"2"})");
}

TEST_F(AttributionServiceTest, AnInstalledServiceReplacesTheLocalOneUntilReset) {
    // The replacement is of the local type too, so Local() still finds it and sees what was sent
    // through Instance().
    Attribution::Install(std::make_unique<LocalAttributionService>());
    Attribution::Instance().SendEvent("a", {});
    EXPECT_EQ(Attribution::Local()->Calls().size(), 1u);
    Attribution::Reset();
    // Reset drops the installed service with its record; Local() must be valid again and hold no
    // calls.
    EXPECT_TRUE(Attribution::Local()->Calls().empty());
}

} // namespace
