// Runs the game executable as a user would and checks its exit codes and streams.
#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>

namespace {

// Every test here builds a command line, has the shell run the game, and compares the exit code
// and stdout kept in this struct with what it expects. Stderr goes to a file instead, which the
// tests read back for messages and to explain a failed check. The code stays -1 when the command
// could not be started or did not exit normally, which matches none of the expected codes.
struct RunResult {
    int code = -1;
    std::string out;
};

// Runs `env GAME_BINARY args` (headless unless `windowed`), stderr to `errFile`.
RunResult RunShell(const std::string& env, const std::string& args, const std::filesystem::path& errFile,
                   bool windowed = false) {
    // The arguments go in unquoted, so a caller quotes what must stay together: --scene 'Unit
    // Arena' reaches the game as one name. The environment text comes first because the shell
    // applies a leading NAME=value to that one command only.
    std::string cmd = env + " " + std::string(GAME_BINARY) + (windowed ? " " : " --headless ") + args + " 2>'" +
                      errFile.string() + "'";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Output is read to its end before this call, so a chatty run cannot block on a full pipe.
    // pclose returns a wait status rather than the exit code, hence the macros on the next line.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Headless unless `windowed`; a window opens on the current display.
RunResult RunGame(const std::string& args, const testsupport::TempDir& data, bool windowed = false) {
    // The shell creates stderr.txt inside the data folder before the game starts, and truncates it
    // on each run, so it holds the latest run's messages only.
    return RunShell("", "--data-dir '" + data.Path().string() + "' " + args, data.Path() / "stderr.txt", windowed);
}

// A file that cannot be opened gives an empty string.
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
    // An empty stderrHas is found in any text, so the first case checks the exit code alone. In
    // this table 2 answers a bad argument or input file, and 1 a run that could not do what was
    // asked, such as ending before the lobby.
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
        {"--frames 1 --window 0x960", 2, "--window"},
        {"--frames 1 --window 540", 2, "--window"},
        {"--frames 1 --screenshot shot.png", 1, "--screenshot needs a window"},
        {"--frames 1 --scene NoSuchScene", 1, "no scene \"NoSuchScene\""},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps saved data and messages of one run out of the next.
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
    // rfind with position 0 can match only at the start, so this asks that the load be the very
    // first line of stdout, not just present.
    EXPECT_EQ(r.out.rfind("0 scene load Boot single\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("0 scene loaded Boot\n"), std::string::npos) << r.out;
}

TEST(AppTest, SceneStartsInTheNamedScene) {
    testsupport::TempDir data;
    RunResult r = RunGame("--frames 2 --trace --scene 'Unit Arena'", data);
    ASSERT_EQ(r.code, 0) << ReadStderr(data);
    EXPECT_EQ(r.out.rfind("0 scene load Unit Arena single\n", 0), 0u) << r.out;
    // Boot may appear nowhere in the trace: the named scene replaces the usual first scene instead
    // of following it.
    EXPECT_EQ(r.out.find("Boot"), std::string::npos) << r.out;
}

TEST(AppTest, DeveloperSceneStartsAlone) {
    testsupport::TempDir data;
    RunResult r = RunGame("--frames 5 --trace --scene MobileTool", data);
    ASSERT_EQ(r.code, 0) << ReadStderr(data);
    EXPECT_EQ(r.out.rfind("0 scene load MobileTool single\n", 0), 0u) << r.out;
    // No frame number is given here, so loading may finish on any frame of the run.
    EXPECT_NE(r.out.find("scene loaded MobileTool\n"), std::string::npos) << r.out;
    EXPECT_EQ(ReadStderr(data).find("[error]"), std::string::npos) << ReadStderr(data);
}

TEST(AppTest, TycoonSceneStartsAlone) {
    testsupport::TempDir data;
    RunResult r = RunGame("--frames 5 --trace --scene Tycoon", data);
    ASSERT_EQ(r.code, 0) << ReadStderr(data);
    EXPECT_EQ(r.out.rfind("0 scene load Tycoon single\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("scene loaded Tycoon\n"), std::string::npos) << r.out;
    EXPECT_EQ(ReadStderr(data).find("[error]"), std::string::npos) << ReadStderr(data);
    // Stricter than the developer scene's test: warnings fail this one too.
    EXPECT_EQ(ReadStderr(data).find("[warning]"), std::string::npos) << ReadStderr(data);
}

// The PNG's width and height from its header; {0, 0} when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    unsigned char h[24] = {};
    // The 24 bytes are the 8-byte signature, the first chunk's length and its type at 12, then
    // width at 16 and height at 20. A shorter file sets the stream's fail state and so gives {0,
    // 0}.
    f.read(reinterpret_cast<char*>(h), sizeof h);
    if (!f || h[0] != 0x89 || h[1] != 'P' || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return {0, 0};
    // PNG integers are big-endian: bytes 00 00 02 1C give 2 * 256 + 28 = 540. The casts keep the
    // shift of a high top byte out of signed int.
    auto be = [&](int at) { return unsigned(h[at]) << 24 | unsigned(h[at + 1]) << 16 | unsigned(h[at + 2]) << 8 | h[at + 3]; };
    return {be(16), be(20)};
}

TEST(AppTest, ScreenshotIsAPngOfTheWindowSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "no display";
    struct Case {
        const char* args;
        unsigned width, height;
    };
    // The first case passes no --window, so it pins the default size.
    const Case cases[] = {
        {"--frames 3", 540, 960},
        {"--window 320x480 --exit-when lobby", 320, 480},
    };
    for (const Case& c : cases) {
        testsupport::TempDir data;
        const std::filesystem::path shot = data.Path() / "shot.png";
        RunResult r = RunGame(std::string(c.args) + " --screenshot '" + shot.string() + "'", data, true);
        // A display variable can be set while no window can be opened; only that message skips,
        // and any other exit 1 fails below.
        if (r.code == 1 && ReadStderr(data).find("needs a window") != std::string::npos)
            GTEST_SKIP() << ReadStderr(data);
        ASSERT_EQ(r.code, 0) << c.args << "\n" << ReadStderr(data);
        EXPECT_EQ(PngSize(shot), std::make_pair(c.width, c.height)) << c.args;
    }
}

TEST(AppTest, FirstRunCreatesTheStoresInTheDataFolder) {
    testsupport::TempDir data;
    ASSERT_EQ(RunGame("--frames 2", data).code, 0) << ReadStderr(data);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "secure_prefs.key"));
}

// A second start rewrites only the files whose content changed: each save renames a new file into
// place, so a file it left alone keeps its inode.
TEST(AppTest, TheSecondStartRewritesNoFileWithUnchangedContent) {
    testsupport::TempDir data;
    struct Seen {
        ino_t inode;
        std::string bytes;
    };
    // Takes in every entry of the folder, stderr.txt included; the shell truncates that one in
    // place, so its inode stays the same.
    auto look = [&] {
        std::map<std::string, Seen> files;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
            struct stat info {};
            ::stat(entry.path().c_str(), &info);
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename()] = {info.st_ino,
                                              std::string(std::istreambuf_iterator<char>(in), {})};
        }
        return files;
    };
    ASSERT_EQ(RunGame("--frames 120", data).code, 0) << ReadStderr(data);
    const auto first = look();
    ASSERT_EQ(RunGame("--frames 120", data).code, 0) << ReadStderr(data);
    const auto second = look();
    for (const auto& [name, was] : first) {
        auto now = second.find(name);
        ASSERT_NE(now, second.end()) << name;
        // An unchanged inode passes whatever the bytes; only a replaced file must differ in
        // content.
        if (now->second.inode != was.inode) {
            EXPECT_NE(now->second.bytes, was.bytes) << name << " rewritten unchanged";
        }
    }
}

TEST(AppTest, StartUpBringsUpTheSdkBlock) {
    testsupport::TempDir data;
    ASSERT_EQ(RunGame("--frames 900", data).code, 0) << ReadStderr(data);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "Inventory_Manager_Data.json"));
    std::ifstream analytics(data.Path() / "analytics.jsonl");
    std::string all(std::istreambuf_iterator<char>(analytics), {});
    EXPECT_NE(all.find("\"days_playing\""), std::string::npos) << all;
}

// A number beyond a double in a file given on the command line is a bad input file, not a crash.
TEST(AppTest, NumberTooLargeInAnInputFileExitsTwoNamingIt) {
    for (const char* flag : {"--profile", "--remote-config"}) {
        SCOPED_TRACE(flag);
        testsupport::TempDir data;
        const auto file = data.Path() / "huge.json";
        // 1e400 is valid JSON but above a double's largest value, about 1.8e308. The temporary
        // stream closes at the end of this statement, so the text is on disk before the game reads
        // it.
        std::ofstream(file) << R"({"x": 1e400})";
        RunResult r = RunGame(std::string("--frames 1 ") + flag + " '" + file.string() + "'", data);
        EXPECT_EQ(r.code, 2) << ReadStderr(data);
        EXPECT_NE(ReadStderr(data).find(file.string()), std::string::npos) << ReadStderr(data);
    }
}

// A data folder where nothing can be saved is refused at start. A path below a plain file stops even
// root (the tests' user), which permission bits do not.
TEST(AppTest, UnwritableDataFolderIsRefusedAtStart) {
    testsupport::TempDir scratch;
    const auto blocker = scratch.Path() / "plain-file";
    std::ofstream(blocker) << "x";
    // Kept beside the blocker, since the refused data folder cannot hold it; that is why this test
    // calls RunShell directly.
    const auto err = scratch.Path() / "stderr.txt";
    auto stderrText = [&] {
        std::ifstream f(err);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };

    RunResult named = RunShell("", "--frames 1 --data-dir '" + (blocker / "data").string() + "'", err);
    EXPECT_EQ(named.code, 2) << stderrText();
    EXPECT_NE(stderrText().find((blocker / "data").string()), std::string::npos) << stderrText();

    // Without --data-dir the folder comes from XDG_DATA_HOME plus "game". The refusal then exits
    // 1, where a folder named on the command line exits 2.
    RunResult byDefault = RunShell("XDG_DATA_HOME='" + blocker.string() + "'", "--frames 1", err);
    EXPECT_EQ(byDefault.code, 1) << stderrText();
    EXPECT_NE(stderrText().find((blocker / "game").string()), std::string::npos) << stderrText();
}

} // namespace
