#pragma once
// The start of the "Home" scene: the home screen manager's set-up. Run by itself (no game manager), the
// scene brings its own data services and readies them first, in the game manager's order.
#include "game/Common.h"

class UIHomeManager;
class DataSystem;
class TimerSystem;
class HeartController;
namespace Manager {
class SoundManager;
}

class HomeScene : public Behaviour {
public:
    COMPONENT_TYPE(HomeScene)

    Ref<UIHomeManager> homeManager;
    Ref<DataSystem> dataSystem;
    Ref<TimerSystem> timerSystem;
    Ref<Manager::SoundManager> soundManager;
    Ref<HeartController> hearts;

    void Visit(Archive& a) override;

protected:
    void Start() override;

private:
    void ReadyServices();
};
