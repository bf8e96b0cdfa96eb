#pragma once
// The gameplay scene's own singleton: its existence tells the scene controller the scene is ready; it
// hands a level's end to the game manager and the in-game screen manager.
#include "game/Common.h"

class UIGamePlayManager;

class GamePlayManager : public Behaviour {
public:
    COMPONENT_TYPE(GamePlayManager)

    static GamePlayManager* Instance() { return instance.get(); }

    Ref<UIGamePlayManager> uIGamePlayManager; // set in the editor

    int level() const;
    void WinLevel();
    void LoseLevel();
    void LoadData();
    static bool IsPointerOverUIObject();

    void Visit(Archive& a) override;
    static void ResetStatics() { instance = Ref<GamePlayManager>(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<GamePlayManager> instance;
};
