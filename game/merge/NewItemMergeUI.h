#pragma once
// The popup that celebrates a weapon level reached for the first time: the background fades in, the
// listed parts pop in one after another, and only then can it be closed.
#include "game/flow/FlowHooks.h"

#include <vector>

class NewItemMergeUI : public NewItemPanel {
public:
    COMPONENT_TYPE(NewItemMergeUI)

    std::vector<Ref<Transform>> transforms;
    Ref<Button> closeBtn;
    Ref<Image> itemImg;
    Ref<Image> bgImg;

    void Open(Sprite* item) override;
    void CloseButton();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence popIn;
};
