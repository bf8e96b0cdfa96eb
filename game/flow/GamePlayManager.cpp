/*
 * Connects the gameplay scene with the persistent game manager. Awake publishes the scene's
 * instance and OnDestroy withdraws it. A level's end is traced, passed to the game manager for its
 * reports, shown as a popup and then marked as a milestone, in that order.
 */
#include "game/flow/GamePlayManager.h"

#include "engine/ui/EventSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"

REGISTER_COMPONENT(GamePlayManager);

namespace {
StaticReset resetGamePlayManager([] { GamePlayManager::ResetStatics(); });
}

void GamePlayManager::Visit(Archive& a) {
    a("uIGamePlayManager", uIGamePlayManager);
}

void GamePlayManager::Awake() {
    Time::targetFrameRate = 60;
    instance = this;
}

void GamePlayManager::OnDestroy() {
    // Clears the reference only if it is still this object's, so an old scene torn down late
    // cannot wipe out a newer instance.
    if (instance.get() == this) instance = Ref<GamePlayManager>();
}

// The looped number, not the plain level, and 0 without a game manager.
int GamePlayManager::level() const {
    GameManager* game = GameManager::Instance();
    return game ? game->LevelLoop() : 0;
}

// The level's end: its trace line, then the moment a run can stop at.
namespace {
void TraceLevelEnd(const char* outcome) {
    GameManager* game = GameManager::Instance();
    Trace::Emit(std::string("level ") + outcome + " " + std::to_string(game ? game->Level() : 0));
}
} // namespace

void GamePlayManager::WinLevel() {
    // Traced before the game manager handles the win, so the line carries the level just won.
    TraceLevelEnd("win");
    if (GameManager* game = GameManager::Instance()) game->WinLevel();
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenUIPopupWin();
    Milestones::Reach("level-end");
}

void GamePlayManager::LoseLevel() {
    TraceLevelEnd("lose");
    if (GameManager* game = GameManager::Instance()) game->LoseLevel();
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenPopupLose();
    Milestones::Reach("level-end");
}

void GamePlayManager::LoadData() {
    if (UIGamePlayManager* ui = uIGamePlayManager.get()) ui->LoadData();
}

bool GamePlayManager::IsPointerOverUIObject() {
    // Without an event system nothing can be hit, so the answer is false.
    if (!EventSystem::current()) return false;
    const Vector3 pointer = Input::mousePosition();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(EventSystem::PointerAt(Vector2(pointer.x, pointer.y)), hits);
    return !hits.empty();
}
