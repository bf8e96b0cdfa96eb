#pragma once
// Lists granted rewards as reward cells and reveals them one after another, each with a small effect.
// The caller appends the cells, then starts the display.
#include "game/Common.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/Item.h"
#include "game/meta/Package.h"

#include <functional>
#include <vector>

class UIResourceItem;
class AnimationEffect;

class UIShowReward : public UIBase {
public:
    COMPONENT_TYPE(UIShowReward)
    using Action = std::function<void()>;

    // Past this many cells the rest appear together after the last step.
    static constexpr int kStepsMax = 30;

    Ref<Transform> holder;
    Ref<UIResourceItem> prefab;
    Action ActionClosePopup; // when the popup becomes inactive
    std::vector<Ref<UIResourceItem>> rewardItems;
    bool _isShowAnim = false;
    Ref<AnimationEffect> animFxSequence;

    void Show() override {}
    void Hide() override;

    void AppendItem(EItem eBooster, int quantity);
    void AppendBasePackage(const ItemPackage& package);
    void ShowRewards(bool isTweenScale, bool isShowAnim, Action actionClosePopup, bool mainThreadIgnoreTimeScale);
    void ShowRewardsSequentially(bool isTweenScale, bool isShowAnim, Action actionClosePopup,
                                 bool mainThreadIgnoreTimeScale, float timeOn);

    Routine DelayItem(float time);
    Routine DelayItemSpawnFxItem(Transform* parent);

    void Visit(Archive& a) override;

protected:
    void OnDisable() override;

private:
    UIResourceItem* SpawnCell();
};
