// Runs the game executable as a user would and checks its exit codes and streams.
#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// The code stays -1 when the command could not be started or did not exit normally, so it matches
// no expected exit code.
struct RunResult {
    int code = -1;
    std::string out;
};

// Goes through the shell: args is spliced in unquoted so that it splits into several options,
// while the folder is quoted. The pipe carries stdout only; stderr lands in stderr.txt in the data
// folder, which keeps the two streams apart for the checks.
RunResult RunGame(const std::string& args, const testsupport::TempDir& data) {
    std::string cmd = std::string(GAME_BINARY) + " --headless --data-dir '" + data.Path().string() + "' " + args +
                      " 2>'" + (data.Path() / "stderr.txt").string() + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the command to end and returns a wait status, not an exit code: on Linux an
    // exit code of 2 arrives as 512, hence the unpacking.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Reads what the latest RunGame on this folder left behind, so call it only after that run has
// returned. A file that cannot be opened reads as an empty string.
std::string ReadStderr(const testsupport::TempDir& data) {
    std::ifstream f(data.Path() / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(AppTest, ExitCodes) {
    struct Case {
        const char* args;
        int code;
        const char* stderrHas;
    };
    // The cases expect 1 when a run starts but stops short of its goal, and 2 when an option or
    // the file it names is rejected.
    const Case cases[] = {
        {"--frames 5", 0, ""},
        {"--frames 5 --exit-when lobby", 1, "before 'lobby' was reached"},
        {"--max-frames 3", 1, "--max-frames"},
        {"--no-such-flag", 2, "no-such-flag"},
        {"--exit-when nowhere", 2, "exit-when"},
        {"--frames -1", 2, "frames"},
        {"--clock yesterday", 2, "--clock"},
        {"--frames 1 --secure-key-file /nonexistent/key", 2, "key"},
        {"--frames 1 --profile /nonexistent/profile.json", 2, "--profile"},
        {"--frames 1 --remote-config /nonexistent/remote.json", 2, "--remote-config"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so neither saved data nor stderr.txt carries over from the
        // one before.
        testsupport::TempDir data;
        RunResult r = RunGame(c.args, data);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << ReadStderr(data);
        EXPECT_NE(ReadStderr(data).find(c.stderrHas), std::string::npos) << c.args << "\n" << ReadStderr(data);
    }
}

TEST(AppTest, TraceGoesToStdoutWithFrameNumbers) {
    testsupport::TempDir data;
    RunResult r = RunGame("--frames 3 --trace --clock 2026-01-01T00:00:00Z", data);
    ASSERT_EQ(r.code, 0) << ReadStderr(data);
    // rfind with position 0 can match only at the start, so this is a prefix test: the load line
    // must come before any other output.
    EXPECT_EQ(r.out.rfind("0 scene load Boot single\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("0 scene loaded Boot\n"), std::string::npos) << r.out;
}

TEST(AppTest, FirstRunCreatesTheStoresInTheDataFolder) {
    testsupport::TempDir data;
    ASSERT_EQ(RunGame("--frames 2", data).code, 0) << ReadStderr(data);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "secure_prefs.key"));
}

TEST(AppTest, StartUpBringsUpTheSdkBlock) {
    testsupport::TempDir data;
    ASSERT_EQ(RunGame("--frames 900", data).code, 0) << ReadStderr(data);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "Inventory_Manager_Data.json"));
    // If the run wrote no analytics file, the stream yields an empty string and the search below
    // fails.
    std::ifstream analytics(data.Path() / "analytics.jsonl");
    std::string all(std::istreambuf_iterator<char>(analytics), {});
    EXPECT_NE(all.find("\"days_playing\""), std::string::npos) << all;
}

} // namespace
