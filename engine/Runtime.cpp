#include "engine/Runtime.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/tween/Tweens.h"

namespace engine {

void Runtime::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine& e = Engine::Get();
    e.AddStageHook(FrameStage::Input, [] { Input::Update(); });
    e.AddStageHook(FrameStage::Tweens, [] { Tweens::Update(); });
    e.AddStageHook(FrameStage::EndOfFrame, [] { PlayerPrefs::Tick(Time::unscaledTimeAsDouble); });
    e.AddPauseHook([](bool paused) {
        if (paused) {
            PlayerPrefs::OnPause();
            SecurePrefs::Flush();
        }
    });
    e.AddQuitHook([] {
        PlayerPrefs::OnQuit();
        SecurePrefs::Flush();
    });
}

void Runtime::UseDataFolder(const std::filesystem::path& folder) {
    DataFolder::Set(folder);
    PlayerPrefs::ResetForTests();
    SecurePrefs::ResetForTests();
    PlayerPrefs::Open(folder);
    SecurePrefs::Open(folder);
}

void Runtime::ReleaseDataFolder() {
    PlayerPrefs::ResetForTests();
    SecurePrefs::ResetForTests();
    DataFolder::Reset();
}

bool Runtime::BootFirstScene(std::string* error) {
    (void)error;
    SceneManager::LoadSceneAsync(kFirstScene, LoadSceneMode::Single);
    return true;
}

} // namespace engine
