#pragma once
// Builds the lobby (gameplay scene once, merge scene once, the current level's scene every time) and
// switches it to play by hiding the merge scene. Lives on a persistent object of the first scene.
#include "game/Common.h"
#include "game/foundation/Singleton.h"

#include <functional>
#include <string>

class SceneController : public MySingleton<SceneController> {
public:
    COMPONENT_TYPE(SceneController)
    static constexpr const char* kGamePlayScene = "GamePlay";
    static constexpr const char* kMergeScene = "Merge Weapon";

    std::string currentLevelName;
    bool isHasMergeScene = false;

    bool isDontDestroyOnLoad() const override { return true; }
    void Init() override { isHasMergeScene = false; }

    // `done` runs once the lobby is playable; the task ends after the clean-up that follows.
    Task<void> LoadHome(std::function<void()> done);
    // `done` runs once the gameplay manager exists and the merge scene is hidden.
    Task<void> LoadGamePlay(int level, std::function<void()> done);

    static void ResetStatics() { ClearInstance(); }

private:
    Routine LoadHomeRoutine(std::function<void()> done, TaskSource<void> result);
    Routine LoadGamePlayRoutine(std::function<void()> done, TaskSource<void> result);
    static void SetMergeSceneActive(bool active);
};
