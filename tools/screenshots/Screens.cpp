// Screenshots of every screen and popup, for looking at the game: boots the game in a window (run it
// under a display, e.g. xvfb-run), waits for the lobby, opens each screen through its opener, lets it
// settle, writes OUT/NAME.png and closes it again. tools/screens runs it at each aspect.
//
//   screens OUT_DIR [WxH]
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Milestones.h"
#include "engine/gl/GlRenderer.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/window/Window.h"
#include "game/flow/GameManager.h"
#include "game/flow/ToastManager.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UINotice.h"
#include "game/flow/UIPopupMiniBooster.h"
#include "game/flow/UIPopupGiveUp.h"
#include "game/flow/UIPopupLose.h"
#include "game/flow/UIPopupRevive.h"
#include "game/flow/UIPopupWin.h"
#include "game/flow/UIHomeManager.h"
#include "game/flow/UIPopupMoreHeart.h"
#include "game/flow/UIPopupRate.h"
#include "game/flow/UIPopupRemoveAds.h"
#include "game/flow/UIPopupSetting.h"
#include "game/flow/UIPopupShopInGame.h"
#include "game/flow/UIShowReward.h"
#include "game/flow/UIPopupLoading.h"
#include "game/flow/UIPopupLoadingLoop.h"
#include "game/flow/UISplashLoading.h"
#include "platform/ads/AdScreens.h"
#include "platform/profile/DeviceProfile.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

int width = 540, height = 960;
fs::path out;
int failures = 0;

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::Get().Step(1.0f / 60.0f);
        if (i + 1 < n) Window::SwapBuffers();
    }
}

void Shot(const std::string& name) {
    std::string error;
    const fs::path file = out / (name + ".png");
    if (!GlRenderer::WriteScreenshot(file.string(), width, height, &error)) {
        std::fprintf(stderr, "screens: %s: %s\n", name.c_str(), error.c_str());
        ++failures;
    } else {
        std::printf("%s\n", file.c_str());
    }
    Window::SwapBuffers();
}

// Presses the close button of a full-screen ad stand-in (the app-open ad over the lobby), as a player would.
void CloseAds() {
    for (int i = 0; i < 3; ++i) {
        GameObject* ad = GameObject::Find("AdOverlay");
        auto* overlay = ad ? ad->GetComponent<platform::FullscreenAdOverlay>() : nullptr;
        if (!overlay) return;
        overlay->Close();
        Frames(2);
    }
}

bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i)
        Frames(1);
    return done();
}

// A popup opened through its task: shot once it settles, then destroyed.
template <class T> void PopupShot(const std::string& name, Task<T*> task, int settle = 40) {
    if (!RunUntil([&] { return task.IsDone(); }, 120) || task.IsFaulted() || !task.Result()) {
        std::fprintf(stderr, "screens: %s did not open\n", name.c_str());
        ++failures;
        return;
    }
    Frames(settle);
    CloseAds();
    Shot(name);
    if (T* popup = task.Result()) Destroy(popup->gameObject());
    Frames(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: screens OUT_DIR [WxH]\n");
        return 2;
    }
    out = argv[1];
    if (argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "screens: not a size WxH: %s\n", argv[2]);
        return 2;
    }
    fs::create_directories(out);
    const fs::path data = fs::temp_directory_path() / ("screens-data-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);

    Runtime::Install();
    Random::InitState(1);
    std::string error;
    if (!platform::DeviceProfile::Load("", &error)) {
        std::fprintf(stderr, "screens: %s\n", error.c_str());
        return 1;
    }
    DataFolder::Set(data);
    if (!SecurePrefs::Open(data, std::nullopt, &error)) {
        std::fprintf(stderr, "screens: %s\n", error.c_str());
        return 1;
    }
    PlayerPrefs::Open(data);
    if (!Window::Open(width, height, false, &error) || !GlRenderer::Start(&error)) {
        std::fprintf(stderr, "screens: no window: %s\n", error.c_str());
        return 1;
    }
    Engine::Get().AddStageHook(FrameStage::Render, [] { GlRenderer::DrawFrame(Window::width(), Window::height()); });
    AudioDevice::Start(true);

    bool lobby = false;
    Milestones::reached.Add([&](const std::string& name) { lobby = lobby || name == "lobby"; });
    if (!Runtime::BootFirstScene(&error)) {
        std::fprintf(stderr, "screens: %s\n", error.c_str());
        return 1;
    }

    // The splash fills while the lobby loads, then finishes quickly.
    RunUntil([&] { return lobby; }, 60 * 30);
    Shot("splash");
    GameManager* game = nullptr;
    const bool ready = RunUntil([&] {
        game = GameManager::Instance();
        return lobby && game && game->uiSplash && !game->uiSplash->gameObject()->activeInHierarchy();
    }, 60 * 30);
    UIGamePlayManager* ui = UIGamePlayManager::Instance();
    if (!ready || !ui) {
        std::fprintf(stderr, "screens: the lobby was not reached\n");
        return 1;
    }
    Frames(30);
    CloseAds();
    Shot("lobby");

    ToastManager::Instance()->ShowMessage("Not enough coins!");
    Frames(20);
    Shot("toast");
    Frames(150);

    ui->OpenNoti("Boosters unlock at level 3");
    Frames(20);
    Shot("notice-line");
    Frames(150);

    PopupShot("notice", ui->OpenPopupNotice("NOTICE", "No internet connection. Please try again.", {}, {}));
    PopupShot("buy-booster", ui->OpenPopupMiniBooster(EItem::BOOSTER_1));
    // The end of a level: the win popup once its next button has shown.
    PopupShot("win", ui->OpenUIPopupWin(), 170);
    PopupShot("lose", ui->OpenPopupLose());
    PopupShot("revive", ui->OpenPopupRevive(ETypeLoseRevive::Out_Of_Time));
    PopupShot("give-up", ui->OpenPopupGiveUp(true));
    PopupShot("settings", ui->OpenUIPopupSetting());
    Time::timeScale = 1; // the settings popup pauses until its own hide
    PopupShot("shop-ingame", ui->OpenPopupShopInGame(ETypeArea::coin));
    PopupShot("more-hearts", ui->OpenPopupMoreHeart({}, {}));
    PopupShot("rating", ui->OpenPopupRating());
    {
        Task<UIShowReward*> reward = ui->OpenUIShowReward();
        if (RunUntil([&] { return reward.IsDone(); }, 120) && reward.Result()) {
            UIShowReward* popup = reward.Result();
            popup->AppendItem(EItem::GOLD, 500);
            popup->AppendItem(EItem::BOOSTER_1, 2);
            popup->AppendItem(EItem::BOOSTER_3, 1);
            popup->AppendItem(EItem::HEART_INFI, 90);
            popup->ShowRewardsSequentially(true, true, {}, false, 1);
        }
        PopupShot("reward", std::move(reward), 90);
    }

    // The shop panel as the shop screens hold it: a copy on the dialog canvas.
    Transform* dialogs = ui->transform()->Find("Dialogs");
    if (GameObject* shop = dialogs ? Instantiate("UI Shop", dialogs) : nullptr) {
        Frames(30);
        Shot("shop");
        Destroy(shop);
        Frames(2);
    } else {
        ++failures;
    }

    if (GameObject* hud = ui->ingame.get()) {
        hud->SetActive(true);
        Frames(10);
        Shot("in-level-hud");
        hud->SetActive(false);
    }

    game->uiLoadingNetwork->Loading(3, {});
    Frames(30);
    Shot("network-wait");
    game->uiLoadingNetwork->HideLoadding({}, {});
    Frames(30);

    game->uiLoading->Loading(2, {}, {});
    Frames(60);
    Shot("loading");
    game->uiLoading->HideLoading({}, {});
    Frames(120);

    // The home screen: its pages, and the remove-ads offers from its panel.
    SceneManager::LoadSceneAsync("Home", LoadSceneMode::Single);
    Frames(40);
    if (UIHomeManager* home = UIHomeManager::Instance()) {
        CloseAds();
        Shot("home");
        home->OnClickButtonDown(0);
        Frames(40);
        Shot("home-shop");
        home->OnClickButtonDown(2);
        Frames(40);
        Shot("home-settings");
        home->OnClickButtonDown(1);
        Frames(30);
        PopupShot("remove-ads", home->OpenUIRemoveAdsPack());
    } else {
        std::fprintf(stderr, "screens: the home screen did not load\n");
        ++failures;
    }

    // The units in their test arena.
    SceneManager::LoadSceneAsync("Unit Arena", LoadSceneMode::Single);
    Frames(5);
    // The player's template carries its own first-person camera, so the arena shows the enemies.
    Instantiate("Enemy Melee", Vector3(-1.5f, 0, -4), Quaternion::Euler(0, 200, 0));
    Instantiate("Enemy Ranged", Vector3(1.5f, 0, -3), Quaternion::Euler(0, 160, 0));
    Frames(3);
    Shot("unit-arena");

    Engine::Get().ApplicationQuit();
    Engine::Reset();
    DurableWriter::Flush();
    GlRenderer::Stop();
    Window::Close();
    fs::remove_all(data);
    return failures ? 1 : 0;
}
