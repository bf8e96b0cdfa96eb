#pragma once
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;
    unsigned seed = 1;
    long frames = -1;
    std::string exitWhen;
    long maxFrames = 36000;
    bool trace = false;
    bool realtime = false;
    std::string clock;
    std::string secureKeyFile;
    std::string profile;
    std::string remoteConfig;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;
    std::string scene;
    std::string input; // an input script file
};

// Exit codes: 0 done, 1 the run failed, 2 bad arguments or an unreadable input file.
int Run(int argc, char** argv);
// Parses the command line; on failure returns false with the reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error,
                  bool& helpShown);

} // namespace app
