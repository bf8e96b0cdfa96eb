/*
 * Turns the command line into one complete run of the game and an exit code. Run parses the
 * options, sets up the engine's services, boots a scene, steps frames until something ends the
 * run, then tears down. The order of the set-up matters: the data folder is chosen before the two
 * preference stores open in it, and the milestone handler is added before the boot so that an
 * event reached while booting counts. The signal and milestone handlers only set flags that the
 * frame loop polls, so a run they end still goes through the teardown.
 */
#include "app/App.h"

#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/core/LeakCheck.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/window/Window.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/profile/DeviceProfile.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace app {
namespace {

// Written by the signal handler and read once per frame. volatile std::sig_atomic_t is a type the
// standard lets a handler write, and because the handler does nothing else, an interrupted run
// still gets the quit, reset and flush steps after the loop.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

const char* const kExitEvents[] = {"lobby", "level-end"};

// "540x960": both sides from 1 to 16384 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, so 1x2x3 fails because its second half, 2x3, is not all digits. The
    // checks on x also keep an empty string from reaching std::stoi, which would throw.
    std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    auto side = [](const std::string& digits, int& out) {
        // The limit of five digits keeps std::stoi from overflowing: 99999 still converts and then
        // fails the range check, as does 0. Signs and spaces are refused as non-digits.
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(digits);
        return out >= 1 && out <= 16384;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// Binary mode leaves line endings unchanged. error must not be null, as it is written on failure;
// an empty file counts as read and gives an empty text.
bool ReadTextFile(const std::string& path, std::string& text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot be read";
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

} // namespace

// Help also returns false, with helpShown set and error left alone, so the caller must test
// helpShown before it reports an error.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error, bool& helpShown) {
    CLI::App cli("The game. Runs in a window, or headless with --headless.", "game");
    cli.add_flag("--headless", o.headless, "no window, null renderer, no audio device");
    cli.add_option("--data-dir", o.dataDir, "the persistent data folder");
    cli.add_option("--seed", o.seed, "seed of the random source (default 1)");
    // The check refuses negative numbers, so the default of -1, no limit, comes only from leaving
    // the option out. 0 is accepted and stops the run before its first step.
    cli.add_option("--frames", o.frames, "stop after N frames and exit 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--exit-when", o.exitWhen, "stop at the first EVENT and exit 0 (lobby, level-end)")
        ->check(CLI::IsMember({"lobby", "level-end"}));
    cli.add_option("--max-frames", o.maxFrames, "headless safety bound (default 36000)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--trace", o.trace, "print the run trace on stdout");
    cli.add_flag("--realtime", o.realtime, "headless, paced to real time");
    cli.add_option("--clock", o.clock, "the UTC time at frame 0, ISO 8601");
    cli.add_option("--secure-key-file", o.secureKeyFile, "the enciphered store's key file");
    cli.add_option("--profile", o.profile, "JSON laid over content/config/device_default.json");
    cli.add_option("--remote-config", o.remoteConfig,
                   "JSON of remote values laid over content/config/remote_config.json");
    std::string windowSize;
    cli.add_option("--window", windowSize, "the window's size in pixels, WxH (default 540x960)");
    cli.add_option("--screenshot", o.screenshot,
                   "write a PNG of the last frame drawn when the run stops (needs a window)");
    cli.add_option("--scene", o.scene, "start in the named scene instead of the lobby");
    cli.add_option("--input", o.input, "an input script played from frame 0 (format in docs/DESIGN.md)");
    // CLI11's parse overload for a vector takes the arguments last first, as it pops them from the
    // back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        helpShown = true;
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    (void)kExitEvents;
    if (!windowSize.empty() && !ParseWindowSize(windowSize, o.windowWidth, o.windowHeight)) {
        error = "--window: not a size WxH in pixels: " + windowSize;
        return false;
    }
    return true;
}

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    std::string error;
    bool helpShown = false;
    if (!ParseOptions(args, o, error, helpShown)) {
        if (helpShown) return 0;
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }

    using namespace engine;
    InputScript script;
    if (!o.input.empty()) {
        std::string text;
        // Parse runs only when the read succeeded, so error holds the reason of whichever step
        // failed. A bad script ends the run here, before the engine is installed.
        if (!ReadTextFile(o.input, text, &error) || !InputScript::Parse(text, script, &error)) {
            std::fprintf(stderr, "game: --input %s: %s\n", o.input.c_str(), error.c_str());
            return 2;
        }
    }
    Runtime::Install();
    Random::InitState(o.seed);

    if (!o.clock.empty()) {
        DateTime start;
        if (!DateTime::TryParseIso8601(o.clock, start)) {
            std::fprintf(stderr, "game: --clock: not an ISO 8601 time: %s\n", o.clock.c_str());
            return 2;
        }
        // A time without a zone is taken as UTC.
        Clock::SetStart(DateTime::FromTicks(start.Ticks(), DateTimeKind::Utc));
    }

    if (!platform::DeviceProfile::Load(o.profile, &error)) {
        std::fprintf(stderr, "game: --profile: %s\n", error.c_str());
        return 2;
    }

    if (!o.remoteConfig.empty() && !platform::RemoteValues::LoadOverlay(o.remoteConfig, &error)) {
        std::fprintf(stderr, "game: --remote-config: %s\n", error.c_str());
        return 2;
    }

    DataFolder::Set(o.dataDir.empty() ? DataFolder::Default() : std::filesystem::path(o.dataDir));
    std::filesystem::path folder = DataFolder::Path();
    if (!CheckFolderWritable(folder, &error)) {
        // Every save would fail: refuse to start rather than play on losing progress.
        std::fprintf(stderr, "game: the data folder %s cannot be written: %s\n", folder.c_str(),
                     error.c_str());
        // An unwritable default folder is a failed run (1); one named by --data-dir is a bad
        // argument (2).
        return o.dataDir.empty() ? 1 : 2;
    }
    std::optional<std::filesystem::path> keyFile;
    if (!o.secureKeyFile.empty()) keyFile = o.secureKeyFile;
    if (!SecurePrefs::Open(folder, keyFile, &error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    PlayerPrefs::Open(folder);

    bool windowed = false;
    if (!o.headless) {
        // The renderer starts only if the window opened, and the branch below closes the window
        // when either step failed. Without --screenshot the run then goes on headless; with it
        // there would be no picture to take, so the run ends with 1.
        if (!Window::Open(o.windowWidth, o.windowHeight, false, &error) || !GlRenderer::Start(&error)) {
            Window::Close();
            if (!o.screenshot.empty()) {
                std::fprintf(stderr, "game: --screenshot needs a window: %s\n", error.c_str());
                return 1;
            }
            std::fprintf(stderr, "game: %s; running headless\n", error.c_str());
        } else {
            windowed = true;
            engine::Engine::Get().AddStageHook(FrameStage::Render, [] {
                // The GL driver keeps what its shader builds and draws allocate until it unloads.
                IgnoreLeaksInScope driverAllocations;
                if (GlRenderer::IsStarted()) GlRenderer::DrawFrame(Window::width(), Window::height());
            });
        }
    } else if (!o.screenshot.empty()) {
        std::fprintf(stderr, "game: --screenshot needs a window, and --headless has none\n");
        return 1;
    }
    // Headless, the screen is the window's size too, so an input script taps the same spots either way.
    if (!windowed) Screen::SetSize(o.windowWidth, o.windowHeight);
    AudioDevice::Start(o.headless);

    int traceSink = -1;
    if (o.trace)
        traceSink = Trace::AddSink([](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        });

    bool exitReached = false;
    Milestones::reached.Add([&](const std::string& name) {
        if (!o.exitWhen.empty() && name == o.exitWhen) exitReached = true;
    });

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!Runtime::BootFirstScene(&error, o.scene.empty() ? Runtime::kFirstScene : o.scene)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        Engine::Reset();
        return 1;
    }

    // Frame 0 is the first frame after the boot.
    if (!o.input.empty()) script.Play();

    const float frameTime = 1.0f / 60.0f;
    Engine& engine = Engine::Get();
    int status = 0;
    bool stoppedByCondition = false; // --frames or --exit-when ended the run
    bool screenshotWritten = false;
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    for (long frame = 0;; ++frame) {
        if (stopRequested) break;
        if (windowed && Window::PumpEvents()) break;
        // Checked before the step, so --frames 10 runs frames 0 to 9 and stops here at 10. With
        // --exit-when also given, arriving here means the event did not come in time, hence status
        // 1; an event in frame 9 leaves through the exitReached test below with status 0.
        if (o.frames >= 0 && frame >= o.frames) {
            stoppedByCondition = true;
            if (!o.exitWhen.empty()) {
                std::fprintf(stderr, "game: %ld frames ran before '%s' was reached\n", o.frames,
                             o.exitWhen.c_str());
                status = 1;
            }
            break;
        }
        // Bounds a headless run that nothing else ends: the default 36000 frames of 1/60 s are ten
        // minutes of game time. It also cuts short a larger --frames.
        if (!windowed && frame >= o.maxFrames) {
            std::fprintf(stderr, "game: the run exceeded --max-frames %ld\n", o.maxFrames);
            status = 1;
            break;
        }
        if (windowed) {
            // In a window time is real (a long stall counts as a third of a second at most); the swap
            // waits for the display's refresh.
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            engine.Step(frame == 0 ? frameTime : std::min(dt, 1.0f / 3.0f));
            // Worked out after the step, since the step may reach the awaited event. With --frames
            // 10 it is true at frame 9. A signal or a closed window ends the loop above instead,
            // without a screenshot.
            bool lastFrame = exitReached || (o.frames >= 0 && frame + 1 >= o.frames);
            if (lastFrame && !o.screenshot.empty()) {
                // Before the swap: the back buffer holds the frame just drawn.
                if (!GlRenderer::WriteScreenshot(o.screenshot, Window::width(), Window::height(), &error)) {
                    std::fprintf(stderr, "game: --screenshot: %s\n", error.c_str());
                    status = 1;
                }
                screenshotWritten = true;
            }
            Window::SwapBuffers();
            // Where the swap does not wait for the display (no vsync), the game's frame rate bounds it.
            if (Time::targetFrameRate > 0)
                std::this_thread::sleep_until(now +
                                              std::chrono::microseconds(1000000 / Time::targetFrameRate));
        } else {
            engine.Step(frameTime);
        }
        if (exitReached) {
            stoppedByCondition = true;
            break;
        }
        if (o.realtime && !windowed) {
            // Advances an absolute deadline by about 1/60 s instead of sleeping a fixed time, so
            // the work of a step does not slow the pace and a late frame is made up by shorter
            // sleeps after it.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    // This happens with --frames 0, where the loop ends before any step. A run stopped by a signal
    // or by closing the window is not held to it.
    if (stoppedByCondition && !o.screenshot.empty() && !screenshotWritten) {
        std::fprintf(stderr, "game: --screenshot: no frame was drawn\n");
        status = 1;
    }

    // Quitting comes while the objects still exist; the reset then destroys them, and the flush
    // follows both so that it covers what either saved.
    engine.ApplicationQuit();
    // Every object goes before the program's static state does.
    Engine::Reset();
    // What the teardown saved reaches the disk before the process ends.
    engine::DurableWriter::Flush();
    GlRenderer::Stop();
    Window::Close();
    std::fflush(stdout);
    // Kept until here so that lines traced during the teardown are printed too; -1 means no sink
    // was added.
    if (traceSink >= 0) Trace::RemoveSink(traceSink);
    return status;
}

} // namespace app
