#pragma once
// A button that opens the tycoon's scene in place of every loaded one (the developer scene's way in).
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

#include <string>

namespace Manager {

class TycoonSceneButton : public Behaviour {
public:
    COMPONENT_TYPE(Manager::TycoonSceneButton)

    std::string sceneKey = "Tycoon";

    void Visit(Archive& a) override { a("sceneKey", sceneKey); }

protected:
    void OnEnable() override;
    void OnDisable() override { click.Reset(); }
    void OnDestroy() override { click.Reset(); }

private:
    ListenerBinding click;
};

} // namespace Manager
