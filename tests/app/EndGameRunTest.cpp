// Level 1 played headless by the shipped input script, with the win popup's multiplied reward taken in
// place of next: the rewarded ad is served by the stand-in networks, and the run's trace, analytics and
// attribution files show its display, its reward, the gold it paid and its revenue.
#include "TestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The trace line's text without its frame number.
std::string Text(const std::string& line) {
    return line.substr(line.find(' ') + 1);
}

TEST(EndGameRunTest, TheWinPopupsMultipliedRewardIsServedByTheStandInNetworks) {
    testsupport::TempDir data;
    // The shipped script, with the tap on next moved to the popup's ad button, and the close of a
    // window's ad only after its reward.
    std::string script =
        Read(std::filesystem::path(GAME_SOURCE_DIR) / "content" / "input" / "level1_win.txt");
    const std::string next = "tap 270 170\nwait 60\n";
    ASSERT_NE(script.find(next), std::string::npos) << "the shipped script taps next at 270 170";
    script.replace(script.find(next), next.size(), "tap 270 370\nwait 200\n");
    const std::filesystem::path file = data.Path() / "x2.txt";
    std::ofstream(file) << script;

    const std::string cmd = std::string(GAME_BINARY) +
                            " --headless --trace --frames 3300 --clock 2026-01-01T00:00:00Z" + " --input '" +
                            file.string() + "' --data-dir '" + data.Path().string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;)
        out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0);

    std::vector<std::string> trace;
    for (const std::string& line : Lines(out))
        trace.push_back(Text(line));
    std::string gold;
    for (const std::string& t : trace)
        if (t.rfind("gold ", 0) == 0) gold = t;
    ASSERT_FALSE(gold.empty()) << out;
    const std::string paid = gold.substr(5, gold.find(' ', 5) - 5);
    EXPECT_EQ(gold, "gold " + paid + " " + paid) << "the one payment of the run";
    // In this order, other lines between.
    const std::vector<std::string> expected = {"level win 1",
                                               "popup open UI Popup Win",
                                               "ad rewarded win_placement shown",
                                               "ad rewarded win_placement rewarded",
                                               gold,
                                               "ad rewarded win_placement finished",
                                               "popup close UI Popup Win",
                                               "scene loaded Level_2"};
    auto at = trace.begin();
    for (const std::string& step : expected) {
        at = std::find(at, trace.end(), step);
        ASSERT_NE(at, trace.end()) << "missing or out of order: " << step << "\n" << out;
    }
    const int multiple = std::stoi(paid) / 100;
    EXPECT_TRUE(std::stoi(paid) % 100 == 0 &&
                (multiple == 1 || multiple == 2 || multiple == 3 || multiple == 5))
        << paid << ": the level's 100 coins times a zone's multiplier";

    const std::string analytics = Read(data.Path() / "analytics.jsonl");
    EXPECT_NE(
        analytics.find(
            R"("name":"earn_virtual_currency","params":{"virtual_currency_name":"GOLD","source":"win_level_x2","value":)" +
            paid + ".0}"),
        std::string::npos)
        << analytics;
    EXPECT_EQ(analytics.find(R"("source":"win_level")"), std::string::npos) << "next's payment never came";
    bool impression = false;
    for (const std::string& line : Lines(analytics))
        impression = impression || (line.find(R"("name":"ad_impression")") != std::string::npos &&
                                    line.find(R"("placement":"win_placement")") != std::string::npos &&
                                    line.find(R"("ad_format":"Rewarded")") != std::string::npos);
    EXPECT_TRUE(impression) << analytics;
    bool revenue = false;
    for (const std::string& line : Lines(Read(data.Path() / "attribution.jsonl")))
        revenue = revenue ||
                  (line.find(R"("kind":"revenue")") != std::string::npos &&
                   line.find(R"("ad_type":"Rewarded","placement":"win_placement")") != std::string::npos);
    EXPECT_TRUE(revenue);
}

} // namespace
