/*
 * Builds reward cells and brings them into view. The append methods spawn cells at zero scale
 * under holder and record them in rewardItems; ShowRewards then scales them up and stores the
 * closing callback, while ShowRewardsSequentially also starts a routine that hides holder's
 * children and switches them on step by step with an effect. Hide resets the cells and despawns
 * them, and the callback runs from OnDisable.
 */
#include "game/flow/UIShowReward.h"

#include "game/foundation/Effects.h"
#include "game/foundation/HelperTool.h"
#include "game/meta/UIResourceItem.h"

REGISTER_COMPONENT(UIShowReward);

void UIShowReward::Visit(Archive& a) {
    UIBase::Visit(a);
    a("holder", holder);
    a("prefab", prefab);
    a("animFxSequence", animFxSequence);
}

UIResourceItem* UIShowReward::SpawnCell() {
    UIResourceItem* cell = prefab ? HelperTool::Spawn<UIResourceItem>(prefab->transform(), Vector3::zero,
                                                                      Quaternion::identity, holder.get())
                                  : nullptr;
    if (!cell) return nullptr;
    rewardItems.emplace_back(cell);
    if (RectTransform* rt = GetRectTransform(cell)) rt->SetSizeDelta(Vector2(100, 100));
    // Cells stay invisible until ShowRewards scales them, so appending alone displays nothing.
    cell->transform()->SetLocalScale(Vector3::zero);
    return cell;
}

void UIShowReward::AppendItem(EItem eBooster, int quantity) {
    if (UIResourceItem* cell = SpawnCell()) cell->InitItemResource(eBooster, quantity);
}

void UIShowReward::AppendBasePackage(const ItemPackage& package) {
    if (UIResourceItem* cell = SpawnCell()) HelperTool::FillDataResourceItem(cell, &package);
}

void UIShowReward::ShowRewards(bool isTweenScale, bool isShowAnim, Action actionClosePopup, bool) {
    _isShowAnim = isShowAnim;
    for (const Ref<UIResourceItem>& item : rewardItems) {
        UIResourceItem* cell = item.get();
        if (!cell) continue;
        if (isTweenScale)
            Tweens::Scale(cell->transform(), Vector3::one, 0.2f).SetUpdate(true);
        else
            cell->transform()->SetLocalScale(Vector3::one);
    }
    ActionClosePopup = std::move(actionClosePopup);
}

void UIShowReward::ShowRewardsSequentially(bool isTweenScale, bool isShowAnim, Action actionClosePopup,
                                           bool mainThreadIgnoreTimeScale, float timeOn) {
    StartRoutine(DelayItem(timeOn));
    ShowRewards(isTweenScale, isShowAnim, std::move(actionClosePopup), mainThreadIgnoreTimeScale);
}

Routine UIShowReward::DelayItem(float time) {
    Transform* parent = holder.get();
    // Works on holder's children, not on rewardItems, so anything else placed under holder is
    // hidden and revealed too. The count is taken once, here.
    const int n = parent ? parent->childCount() : 0;
    for (int i = 0; i < n; ++i)
        parent->GetChild(i)->gameObject()->SetActive(false);
    if (n == 0) co_return;
    // The reveal takes about `time` seconds whatever the count: 10 cells in 2 s step by 0.2 s,
    // while 40 cells step by 2 / 30, about 0.067 s, and the last 10 follow together.
    const float step = n < kStepsMax ? time / static_cast<float>(n) : time / static_cast<float>(kStepsMax);
    const int oneByOne = std::min(n, kStepsMax);
    for (int i = 0; i < oneByOne; ++i) {
        // holder is asked again after each wait, since it may be destroyed meanwhile.
        Transform* child = holder ? holder->GetChild(i) : nullptr;
        if (!child) co_return;
        child->gameObject()->SetActive(true);
        StartRoutine(DelayItemSpawnFxItem(child));
        co_await WaitForSeconds{step};
    }
    for (int i = kStepsMax; i < n && holder; ++i)
        if (Transform* child = holder->GetChild(i)) child->gameObject()->SetActive(true);
}

Routine UIShowReward::DelayItemSpawnFxItem(Transform* parent) {
    if (!animFxSequence) co_return;
    auto* fx = HelperTool::Spawn<AnimationEffect>(animFxSequence->transform(), Vector3::zero, Quaternion::identity,
                                                  parent);
    if (!fx) co_return;
    // Held as a Ref across the one-second wait, because the effect may be destroyed before it is
    // despawned here.
    Ref<AnimationEffect> effect = fx;
    fx->transform()->SetLocalRotation(Quaternion::Euler(Vector3(0, 0, 90)));
    fx->transform()->SetLocalPosition(Vector3::zero);
    fx->transform()->SetLocalScale(Vector3::one);
    fx->Play(Vector3::zero);
    co_await WaitForSeconds{1.0f};
    if (effect) HelperTool::Despawn(effect->gameObject());
}

void UIShowReward::Hide() {
    for (const Ref<UIResourceItem>& item : rewardItems) {
        if (UIResourceItem* cell = item.get()) {
            cell->ResetData();
            HelperTool::Despawn(cell->gameObject());
        }
    }
    UIBase::Hide();
}

void UIShowReward::OnDisable() {
    UIBase::OnDisable();
    // Runs on each deactivation, whatever caused it, and is skipped when no callback was given.
    if (ActionClosePopup) ActionClosePopup();
}
