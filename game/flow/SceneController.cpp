/*
 * Loads the lobby's scenes one after another and later switches the lobby to play. Each public
 * method starts a routine and returns a task that the routine completes through its copy of the
 * TaskSource, with a result or with the logged fault. Between calls, isHasMergeScene tells whether
 * the merge scene needs loading or just showing, and currentLevelName tells which level scene to
 * unload.
 */
#include "game/flow/SceneController.h"

#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/foundation/AddressableService.h"
#include "game/flow/FlowHooks.h"

#include <exception>

REGISTER_COMPONENT(SceneController);

namespace {
StaticReset resetSceneController([] { SceneController::ResetStatics(); });

// Ends `result` with the step's fault, logged: nobody awaits the task, and a silent stop would leave the
// loading screen up with no word of why.
void Fail(TaskSource<void>& result, const char* what, std::exception_ptr error) {
    std::string message = "unknown error";
    // Rethrowing is how the text is got out of an exception_ptr; a thrown object not derived from
    // std::exception keeps "unknown error".
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Log::Error(std::string("SceneController: ") + what + " failed: " + message);
    result.SetException(error);
}
} // namespace

void SceneController::SetMergeSceneActive(bool active) {
    if (FlowHooks::setMergeSceneActive) FlowHooks::setMergeSceneActive(active);
}

Task<void> SceneController::LoadHome(std::function<void()> done) {
    TaskSource<void> result;
    StartRoutine(LoadHomeRoutine(std::move(done), result));
    return result.GetTask();
}

Routine SceneController::LoadHomeRoutine(std::function<void()> done, TaskSource<void> result) {
    // Renamed before each stage, so the catch below can log which one threw.
    const char* step = "the gameplay scene load";
    try {
        co_await AddressableService::LoadScene(kGamePlayScene, LoadSceneMode::Single);

        step = "the merge scene load";
        if (isHasMergeScene) {
            SetMergeSceneActive(true);
        } else {
            co_await AddressableService::LoadScene(kMergeScene, LoadSceneMode::Additive);
            // Set only after the load has ended: if it throws, the next LoadHome loads the scene
            // again and does not try to show one that is not there.
            isHasMergeScene = true;
        }

        step = "the level scene unload";
        // Must come before the name is replaced below, because the unload goes by the name left
        // from earlier. It is empty when no level has been named yet.
        if (!currentLevelName.empty()) co_await AddressableService::UnloadScene(currentLevelName);

        step = "the level scene load";
        GameManager* game = GameManager::Instance();
        currentLevelName = game ? game->CurrentLevelAddress() : std::string();
        SceneInstance level = co_await AddressableService::LoadScene(currentLevelName, LoadSceneMode::Additive);
        if (level.IsLoaded()) SceneManager::SetActiveScene(level.scene());

        while (!GamePlayManager::Instance()) co_await NextFrame{};

        step = "the lobby-ready step";
        // Called ahead of the clean-up, so the lobby does not wait for it. An exception from the
        // callback ends in the catch: the clean-up is skipped and the task fails.
        if (done) done();

        step = "the memory clean-up";
        co_await AddressableService::CleanupMemory();
        co_await WaitForSecondsRealtime{0.2f};
        result.SetResult();
    } catch (...) {
        Fail(result, step, std::current_exception());
    }
}

Task<void> SceneController::LoadGamePlay(int /*level*/, std::function<void()> done) {
    TaskSource<void> result;
    StartRoutine(LoadGamePlayRoutine(std::move(done), result));
    return result.GetTask();
}

Routine SceneController::LoadGamePlayRoutine(std::function<void()> done, TaskSource<void> result) {
    try {
        // Only the name is updated, no scene is loaded. The routine then waits frame by frame for
        // the gameplay manager, so the callback can count on it.
        if (GameManager* game = GameManager::Instance()) currentLevelName = game->CurrentLevelAddress();
        while (!GamePlayManager::Instance()) co_await NextFrame{};
        SetMergeSceneActive(false);
        if (done) done();
        result.SetResult();
    } catch (...) {
        Fail(result, "the switch to play", std::current_exception());
    }
}
