#pragma once
// The home screen's panel (page 1): its play button, and on every lobby-ready event the grant of a
// remove-ads bundle left owed.
#include "game/Common.h"

class HomeUI : public Behaviour {
public:
    COMPONENT_TYPE(HomeUI)

    bool isInit = false; // subscribed to the lobby-ready event

    // The first call subscribes ShowOffer; later calls do nothing.
    void LoadData();
    // Play: the game manager's level start. Without a game manager (the "Home" scene run by itself) the
    // game starts from its first scene.
    void ClickToGamePlay();
    // Grants a remove-ads bundle left owed, once.
    void ShowOffer();

    // Whether a home panel listens to lobby arrivals (the lobby panel grants the owed bundle otherwise).
    static bool AnyListening() { return listening > 0; }

    void Visit(Archive&) override {}

protected:
    void OnDisable() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Release();
    static inline int listening = 0;
    static inline StaticReset resetListening{[] { listening = 0; }};
};
