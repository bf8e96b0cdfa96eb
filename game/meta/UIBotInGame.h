#pragma once
// The in-game bottom bar: its booster buttons.
#include "game/Common.h"
#include "game/meta/ButtonBaseBooster.h"

#include <vector>

class UIBotInGame : public Behaviour {
public:
    COMPONENT_TYPE(UIBotInGame)

    std::vector<Ref<ButtonBaseBooster>> lstButtonBooster;

    // InitBooster on every listed button, in list order.
    void LoadData() {
        for (const Ref<ButtonBaseBooster>& button : lstButtonBooster)
            if (ButtonBaseBooster* b = button.get()) b->InitBooster();
    }

    void Visit(Archive& a) override { a("lstButtonBooster", lstButtonBooster); }

protected:
    // Nothing else starts the bar: it loads its buttons whenever the level's HUD shows it.
    void OnEnable() override { LoadData(); }
};
