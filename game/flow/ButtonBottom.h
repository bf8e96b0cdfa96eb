#pragma once
// One tab of the home screen's bottom bar: raised, full size, labelled and lit when its page shows.
#include "game/Common.h"

class ButtonBottom : public Behaviour {
public:
    COMPONENT_TYPE(ButtonBottom)

    Ref<RectTransform> icon;
    Ref<RectTransform> label;
    Ref<Image> iconImg;
    AssetRef<Sprite> OnIcon;
    AssetRef<Sprite> OffIcon;
    int page = 0; // the page this tab shows

    void OnActive(bool isActive);
    // The tab's click: the home screen shows its page.
    void ClickTab();

    void Visit(Archive& a) override;
};
