/*
 * Slides a needle over the bar and, on each tween update, casts a ray at it to find the zone
 * below. The multiplier found is kept in cachedMulti, which pausing and confirming use without a
 * new cast. Pause and resume act on the same tween; confirming kills it, so sliding again takes a
 * new StartIndicatorSequence.
 */
#include "game/flow/RewardSystemEndGame.h"

REGISTER_COMPONENT(RewardSystemEndGame);

void RewardSystemEndGame::Visit(Archive& a) {
    a("indicator", indicator);
    a("progressBar", progressBar);
    a("rewardText", rewardText);
    a("coinIcon", coinIcon);
    a("moveDuration", moveDuration);
}

void RewardSystemEndGame::StartIndicatorSequence(int reward) {
    RectTransform* needle = indicator.get();
    RectTransform* bar = progressBar.get();
    if (!needle || !bar) return;
    const float w = bar->rect().width;
    baseReward = reward;
    // Starts at the left end: a bar 600 wide is crossed from -300 to 300, which counts on anchored
    // x 0 being the bar's middle.
    needle->SetAnchoredPosition(Vector2(-w / 2, needle->anchoredPosition().y));
    if (Text* t = rewardText.get()) t->SetColor(Color::white);
    // The loop has no end of its own, so a former one must be killed or two tweens would pull the
    // needle.
    moveTween.Kill();
    moveTween = UiTweens::AnchorPosX(needle, w / 2, moveDuration)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetUpdate(true)
                    .OnUpdate([this] { UpdateRewardTextRealtime(); });
}

int RewardSystemEndGame::PauseAndGetMultiplier() {
    moveTween.Pause();
    AnimateRewardResult(cachedMulti);
    return cachedMulti;
}

void RewardSystemEndGame::ResumeSystem() {
    moveTween.Play();
}

void RewardSystemEndGame::ConfirmRewardEffects() {
    moveTween.Kill();
    AnimateRewardResult(cachedMulti);
}

void RewardSystemEndGame::AnimateRewardResult(int) {
    if (RectTransform* needle = indicator.get())
        Tweens::ShakePosition(needle, 0.5f, Vector3(10, 0, 0), 10, 90, false, true).SetUpdate(true);
    if (GameObject* icon = coinIcon.get())
        Tweens::PunchScale(icon->transform(), Vector3(0.3f, 0.3f, 0.3f), 0.4f, 10, 1).SetUpdate(true);
    if (Text* t = rewardText.get()) {
        UiTweens::Color(t, Color(1, 0.92156863f, 0.015686275f, 1), 0.3f).SetUpdate(true);
        // Two yoyo passes, up to 1.2 and back, leave the text at the scale it had.
        Tweens::Scale(t->transform(), 1.2f, 0.2f).SetLoops(2, engine::LoopType::Yoyo).SetUpdate(true);
    }
}

void RewardSystemEndGame::UpdateRewardTextRealtime() {
    const int m = DetectMultiplierByRaycast();
    // Runs on every update, so text and punch change only with the zone: for a base reward of 50,
    // going from x2 to x5 turns "+100" into "+250".
    if (m == cachedMulti) return;
    cachedMulti = m;
    Text* t = rewardText.get();
    if (!t) return;
    t->SetText("+" + std::to_string(m * baseReward));
    // A punch swings around the scale it starts from, so that is set to one first.
    t->transform()->SetLocalScale(Vector3::one);
    Tweens::PunchScale(t->transform(), Vector3(0.1f, 0.1f, 0.1f), 0.1f, 10, 1).SetUpdate(true);
}

int RewardSystemEndGame::DetectMultiplierByRaycast() const {
    RectTransform* needle = indicator.get();
    if (!needle) return 1;
    // The bar sits on a screen-space overlay canvas: world units are screen pixels.
    const Vector3 p = needle->position();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(EventSystem::PointerAt(Vector2(p.x, p.y)), hits);
    // A hit whose name holds no zone, such as something lying over the bar, is passed over and the
    // search goes on below it.
    for (const RaycastResult& hit : hits) {
        const GameObject* go = hit.gameObject.get();
        if (!go) continue;
        const std::string& name = go->name();
        if (name.find("Vung_x5") != std::string::npos) return 5;
        if (name.find("Vung_x3") != std::string::npos) return 3;
        if (name.find("Vung_x2") != std::string::npos) return 2;
    }
    return 1;
}
