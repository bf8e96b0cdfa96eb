/*
 * Boots the game and steers its main flows. Awake claims the static instance, installs the hooks
 * and starts the Loading routine, which waits for the SDK manager, readies the services in a fixed
 * order and then loads the lobby. Later requests to play, win, lose or go home pass through here
 * to the scene controller, the level progress and the tracking calls. Scene changes finish through
 * callbacks, so the code after a load call may run before the scene is there. Popups go to
 * whichever screen manager, lobby or in-game, is live.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Milestones.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/RemoveAdsBundle.h"
#include "game/flow/UIHomeManager.h"
#include "game/flow/SceneController.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UILoading.h"
#include "game/flow/ToastManager.h"
#include "game/foundation/TimerSystem.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BoosterManager.h"
#include "game/meta/DataSystem.h"
#include "game/meta/HeartController.h"
#include "game/meta/WeeklyLoginRewardsManager.h"
#include "game/foundation/GlobalEventManager.h"
#include "game/foundation/KestroEventManager.h"
#include "game/meta/LevelDatabase.h"
#include "game/meta/LevelPlayer.h"
#include "game/meta/MetaHooks.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/AnalyticsManager.h"
#include "game/sdk/Analytic.h"
#include "game/sdk/DataTracking.h"
#include "game/sdk/KestroSDKManager.h"
#include "platform/debugconsole/DebugConsole.h"

#include <algorithm>
#include <cctype>

REGISTER_COMPONENT(GameManager);

namespace {
StaticReset resetGameManager([] { GameManager::ResetStatics(); });

// Ad placements pass through here, so "Main" and "main" reach the ad facade as one name. The
// lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

void GameManager::ResetStatics() {
    instance = Ref<GameManager>();
    FlowEvents::ResetStatics();
}

// Keeps three things in step: the static flag, the saved value and the console trigger. Awake
// reads the saved value back and counts only 1 as on.
void GameManager::setTester(bool value) {
    tester = value;
    PlayerPrefs::SetInt("is_tester", value ? 1 : 0);
    platform::DebugConsole::trigger().enabled = value;
}

// A saved number of its own, 0 when unset; Level() reads levelPlayer instead.
int GameManager::LevelCurrent() { return PlayerPrefs::GetInt("PREF_LEVEL_CURRENT", 0); }
void GameManager::SetLevelCurrent(int value) { PlayerPrefs::SetInt("PREF_LEVEL_CURRENT", value); }

// levelPlayer, currentState and IsRestorePurchaseRemoveAds are not listed, so they start from
// their defaults and are filled at run time.
void GameManager::Visit(Archive& a) {
    a("uiSplash", uiSplash);
    a("uiLoading", uiLoading);
    a("uiLoadingNetwork", uiLoadingNetwork);
    a("dataSystem", dataSystem);
    a("toastManager", toastManager);
    a("timerSystem", timerSystem);
    a("levelDatabase", levelDatabase);
    a("boosterController", boosterController);
    a("isActiveUI", isActiveUI);
    a("soundManager", soundManager);
}

// Level() goes into the reports and the address lookup, while LevelLoop() is the number handed to
// scene loading. Keep the two apart when adding calls.
int GameManager::Level() const { return levelPlayer.CurrentLevel(); }
int GameManager::LevelLoop() const { return levelPlayer.CurrentLevelLoop(); }

// An empty string means either that there is no level table, which is logged, or that the table
// has no entry for the level, which is not.
std::string GameManager::CurrentLevelAddress() const {
    Pellow::LevelDatabase* table = levelDatabase.get();
    if (!table) {
        Log::Error("GameManager: no level table");
        return {};
    }
    std::optional<Pellow::LevelMetadata> level = table->GetLevel(Level());
    return level ? level->Address : std::string();
}

// The one place in this class that writes currentState, so each change leaves a trace line, even
// when the new state equals the old one.
void GameManager::SetState(GameState state) {
    currentState = state;
    Trace::Emit(std::string("state ") + ToText(state));
}

void GameManager::ChangeState(GameState newState) { SetState(newState); }

void GameManager::Awake() {
    tester = PlayerPrefs::GetInt("is_tester", 0) == 1;
    platform::DebugConsole::trigger().enabled = tester;
    // A second copy removes its own object and returns before any hook, listener or routine is set
    // up, so the first instance stays in charge.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    InstallHooks();
    DontDestroyOnLoad(gameObject());
    // The listener captures nothing and so does not depend on this object's lifetime. A delta of
    // 50 while the balance reads 150 gives the line "gold 50 150".
    GlobalEventManager::Instance()->GoldChanged.Add(std::function<void(std::int64_t)>([](std::int64_t delta) {
        Trace::Emit("gold " + std::to_string(delta) + " " + std::to_string(PlayerData::Instance()->gold()));
    }));
    StartRoutine(Loading());
    if (UISplashLoading* splash = uiSplash.get()) {
        splash->gameObject()->SetActive(true);
        // Both callbacks do nothing: it is the lobby callback in Loading that closes the splash.
        splash->LoadingStartGame(100, [] {}, [] {});
    }
    SetState(GameState::Lobby);
}

// The layers below reach the game manager through these; each reads the live instance at call time.
void GameManager::InstallHooks() {
    // Gives null when there is no game manager or no sound manager, so callers have to check.
    // HomeScene fills this same hook when it starts without a game manager.
    soundManagerHook = [] {
        GameManager* gm = Instance();
        return gm ? gm->soundManager.get() : nullptr;
    };
    MetaHooks::boosterController = [] {
        GameManager* gm = Instance();
        return gm ? gm->boosterController.get() : nullptr;
    };
    MetaHooks::openPopupShop = [](EItem item) {
        if (GameManager* gm = Instance()) gm->OpenPopupShop(item);
    };
}

void GameManager::Start() { Time::targetFrameRate = 60; }

// Checks once per frame with no time limit, so neither services nor lobby load until the SDK
// manager exists.
Routine GameManager::Loading() {
    while (!Kestro::SDK::KestroSDKManager::Instance()) co_await NextFrame{};
    InitializeServices();
    co_await NextFrame{};
    // LoadSceneHome has already raised EV_GO_LOBBY_DONE when this callback runs, and both branches
    // raise it again. Listeners therefore hear it twice at start and must cope with the repeat.
    LoadSceneHome([this] {
        UISplashLoading* splash = uiSplash.get();
        if (!splash) {
            Raise(EV_GO_LOBBY_DONE, "EV_GO_LOBBY_DONE");
            return;
        }
        splash->ForceHideLoading([this] {
            Raise(EV_GO_LOBBY_DONE, "EV_GO_LOBBY_DONE");
            // The splash is looked up again because this step runs later, when the earlier pointer
            // may no longer be valid.
            if (UISplashLoading* s = uiSplash.get()) s->Hide();
        });
    });
}

void GameManager::InitializeServices() {
    DataSystem::SetInstance(dataSystem.get());
    if (TimerSystem* timer = timerSystem.get()) timer->LoadData();
    // Starts from a fresh object, so LoadData fills in defaults and nothing is carried over from
    // before.
    levelPlayer = LevelPlayer();
    levelPlayer.LoadData();
    ToastManager::SetInstance(toastManager.get());
    if (Manager::SoundManager* sound = soundManager.get()) sound->LoadData();
    // The hearts record before the player data: an infinite-hearts grant in the inventory reaches it.
    if (HeartController* hearts = gameObject()->GetComponent<HeartController>()) hearts->LoadData();
    PlayerData::Instance()->Init();
    IsRestorePurchaseRemoveAds = RemoveAdsBundle::IsOwed(); // a bundle bought in an earlier run, still owed
    if (BoosterManager* boosters = boosterController.get()) {
        boosters->LoadData();
        // The rules come from remote values: read them again once the fetch has landed.
        Ref<BoosterManager> rules = boosters;
        // The listener holds a Ref rather than a raw pointer and tests it when the event comes,
        // since the fetch may land long after this call.
        Kestro::SDK::KestroEventManager::StartListening(
            Kestro::SDK::EventName::EV_INIT_REMOTE_FIREBASE_SUCCESS, gameObject(), Action([rules] {
                if (BoosterManager* b = rules.get()) b->ReloadDataFirebase();
            }));
    }
    if (WeeklyLoginRewardsManager* weekly = WeeklyLoginRewardsManager::Instance()) weekly->Load();
    if (BattlePassManager* pass = BattlePassManager::Instance()) pass->Load();
}

// Order on arrival: in-game screen data, tutorial hook, lobby event, then `done`. A caller's
// `done` can thus count on the event having been raised. Without a scene controller `done` does
// not run.
void GameManager::LoadSceneHome(Callback done) {
    // A paused game would otherwise carry its zero time scale into the lobby; the HackUI panel,
    // for one, sets it to 0 while open.
    Time::timeScale = 1;
    SceneController* scenes = SceneController::Instance();
    if (!scenes) {
        Log::Error("GameManager: no scene controller, the lobby cannot load");
        return;
    }
    scenes->LoadHome([this, done] {
        if (GamePlayManager* gameplay = GamePlayManager::Instance())
            if (UIGamePlayManager* ui = gameplay->uIGamePlayManager.get()) ui->LoadData();
        if (FlowHooks::tutorialInit) FlowHooks::tutorialInit();
        Raise(EV_GO_LOBBY_DONE, "EV_GO_LOBBY_DONE");
        if (done) done();
    });
}

// Starts the level without the loading overlay. The state is set without waiting for the load
// callback, so it can read Gameplay before EV_PLAY_GAME is raised.
void GameManager::ClickGamePlayLevel() {
    Analytic::LogEventLevelStart(Level(), "main");
    Analytic::LogEventUseWeapon(Level());
    DataTracking::OnLevelStart(Level());
    LoadSceneGamePlay(LevelLoop(), [] { Raise(EV_PLAY_GAME, "EV_PLAY_GAME"); });
    SetState(GameState::Gameplay);
}

// The start is logged once the scene controller reports back and before `Done` runs. If the
// controller is missing, the error is logged and `Done` is not called.
void GameManager::LoadSceneGamePlay(int level, Callback Done) {
    SceneController* scenes = SceneController::Instance();
    if (!scenes) {
        Log::Error("GameManager: no scene controller, the level cannot start");
        return;
    }
    scenes->LoadGamePlay(level, [this, Done] {
        Kestro::SDK::AnalyticsManager::LogStartLevel(Level(), LevelLoop());
        if (Done) Done();
    });
}

// With an overlay the order is: `iconDone`, lobby load, overlay hidden, lobby event, `arrived`.
// Without one, `iconDone` runs at once and LoadSceneHome calls `arrived` itself.
void GameManager::BackHome(Callback iconDone, Callback arrived) {
    SetState(GameState::Lobby);
    Time::timeScale = 1;
    UIPopupLoading* loading = uiLoading.get();
    if (!loading) {
        if (iconDone) iconDone();
        LoadSceneHome(arrived);
        return;
    }
    loading->Loading(
        10, [this] { if (UIPopupLoading* l = uiLoading.get()) l->HideLoading({}, {}); },
        [this, iconDone, arrived] {
            if (iconDone) iconDone();
            LoadSceneHome([this, arrived] {
                UIPopupLoading* l = uiLoading.get();
                // A bar that ran out has hidden the overlay without its final step: that raise was the last.
                if (!l || l->isHiding) {
                    if (arrived) arrived();
                    return;
                }
                l->HideLoading([] {}, [arrived] {
                    // The second raise on this path, after the one in LoadSceneHome; `arrived`
                    // must stay behind it to keep the promise made in the header.
                    Raise(EV_GO_LOBBY_DONE, "EV_GO_LOBBY_DONE");
                    if (arrived) arrived();
                });
            });
        });
}

// Leads to the lobby, not straight into a level, and leaves levelPlayer alone: WinLevel has its
// own call for the progress.
void GameManager::NextLevel(Callback iconDone) {
    BackHome([iconDone] {
        if (iconDone) iconDone();
    });
}

// Needs the overlay: without it nothing loads and neither callback runs. EV_PLAY_GAME waits for
// the final step of HideLoading, whereas ClickGamePlayLevel raises it as soon as the load reports
// back.
void GameManager::PlayGameNormal(Callback Done, Callback IconDone) {
    Time::timeScale = 1;
    UIPopupLoading* loading = uiLoading.get();
    if (!loading) return;
    loading->Loading(
        10, [this] { if (UIPopupLoading* l = uiLoading.get()) l->HideLoading({}, {}); },
        [this, Done, IconDone] {
            if (IconDone) IconDone();
            LoadSceneGamePlay(LevelLoop(), [this, Done] {
                if (UIPopupLoading* l = uiLoading.get())
                    l->HideLoading([] {}, [Done] {
                        Raise(EV_PLAY_GAME, "EV_PLAY_GAME");
                        if (Done) Done();
                    });
            });
        });
}

void GameManager::WinLevel() {
    // A level can be won before any try was counted (a developer win): never divide by zero.
    const int tries = std::max(1, DataTracking::UserLevel::CurrentTry());
    // A win on the fourth try gives 1 / 4 = 0.25, and a win with no counted try gives 1.0.
    const float winRate = 1.0f / static_cast<float>(tries);
    // The hook may be unset, in which case the play time is reported as 0.
    const float timePlay = FlowHooks::levelTimePlay ? FlowHooks::levelTimePlay() : 0;
    Analytic::LogEndGameWin(Level(), winRate, "main", timePlay);
    DataTracking::OnLevelWin(Level());
    // Stays last: the reports above read Level(), and they must name the level just won even if
    // this call moves the progress on.
    levelPlayer.WinLevel();
}

// Only reports the loss. levelPlayer is not touched, so the same level stays current for the next
// try.
void GameManager::LoseLevel() {
    const float timePlay = FlowHooks::levelTimePlay ? FlowHooks::levelTimePlay() : 0;
    Analytic::LogEndGameLose(Level(), "main", timePlay);
    DataTracking::OnLevelLose(Level());
}

// Without an ad facade no reward is paid and `actionStart` is skipped, but `actionFinish` still
// runs so that a waiting caller can go on. The wrappers let callers pass empty callbacks, since
// calling an empty std::function throws.
GameManager::RewardAdStatus GameManager::ShowAdsReward(Callback actionReward, const std::string& placement,
                                                        Callback actionStart, Callback actionFinish) {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    auto* ads = sdk ? sdk->AdsManager() : nullptr;
    if (!ads) {
        Log::Error("GameManager: no ad facade");
        if (actionFinish) actionFinish();
        return RewardAdStatus::NoVideoNoInterstitialReward;
    }
    return ads->ShowRewardedAds(
        Lower(placement), [actionReward] { if (actionReward) actionReward(); },
        [actionStart] { if (actionStart) actionStart(); }, [actionFinish] { if (actionFinish) actionFinish(); });
}

// With no facade `actionClose` runs at once, so callers can put their next step there whether or
// not an ad can be shown.
void GameManager::ShowInterAds(Callback actionClose, const std::string& placement) {
    auto* sdk = Kestro::SDK::KestroSDKManager::Instance();
    auto* ads = sdk ? sdk->AdsManager() : nullptr;
    if (!ads) {
        if (actionClose) actionClose();
        return;
    }
    ads->ShowInterstitialAd(
        Lower(placement), [] { Log::Info("Inter Start Show"); }, [actionClose] { if (actionClose) actionClose(); });
}

// `done` is reached only through the overlay; with none set, the call does nothing.
void GameManager::ShowLoadingNetwork(float time, Callback done) {
    if (UIPopupLoadingLoop* overlay = uiLoadingNetwork.get())
        overlay->Loading(time, [done] { if (done) done(); });
}

void GameManager::HideLoadingNetwork() {
    if (UIPopupLoadingLoop* overlay = uiLoadingNetwork.get()) overlay->HideLoadding({}, {});
}

// Every item other than GOLD opens the booster area. The in-game screen is tried first, then the
// lobby, and with neither alive nothing opens.
void GameManager::OpenPopupShop(EItem eItem) {
    const ETypeArea area = eItem == EItem::GOLD ? ETypeArea::coin : ETypeArea::booster;
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance())
        ui->OpenPopupShopInGame(area);
    else if (UIHomeManager* home = UIHomeManager::Instance())
        home->OpenShop(area);
}

void GameManager::OpenPopupBoosterBuyMore(EItem eItem) {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance())
        ui->OpenPopupMiniBooster(eItem);
    else if (UIHomeManager* home = UIHomeManager::Instance())
        home->OpenPopupMiniBooster(eItem);
}

// Asks the lobby first, the reverse of the shop calls above, so the lobby shows the notice if both
// managers are alive.
void GameManager::OpenNotice(const std::string& message, Callback confirm) {
    if (UIHomeManager* home = UIHomeManager::Instance())
        home->OpenPopupNotice("NOTICE", message, confirm, {});
    else if (UIGamePlayManager* ui = UIGamePlayManager::Instance())
        ui->OpenPopupNotice("NOTICE", message, confirm, {});
}

void GameManager::OpenUINoInternet(Callback confirm) {
    OpenNotice("You are not connected to the internet. Please connect and try again.", std::move(confirm));
}
void GameManager::OpenUINoVideo(Callback confirm) {
    OpenNotice("No videos available. Please try again later.", std::move(confirm));
}
void GameManager::ShowFailIap() { OpenNotice("Purchase Error! Please try again later.", {}); }
