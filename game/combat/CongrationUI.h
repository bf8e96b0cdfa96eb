#pragma once
// The kill praise: from the second kill of a level on, an icon pops in, wobbles, waits and fades; each
// kill shows the next icon, the last one repeating.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class UnitController;

class CongrationUI : public Behaviour {
public:
    COMPONENT_TYPE(CongrationUI)

    std::vector<AssetRef<Sprite>> icons; // one per praise grade
    Ref<Image> icon;
    int cache = 0; // kills since the view became active
    Sequence anim;

    void OnEnemyDie(UnitController* unit);
    void OpenUI(int index);

    void Visit(Archive& a) override { a("icons", icons)("icon", icon); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
