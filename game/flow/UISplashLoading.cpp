/*
 * Drives the splash bar, measuring progress as a bar width up to sizeIcon. LoadingStartGame chains
 * two fills and ForceHideLoading replaces them with a short one; both go through Fill and Show,
 * and isHide decides which of them gets to run Done.
 */
#include "game/flow/UISplashLoading.h"

#include "game/flow/LoadingPercent.h"

#include <algorithm>
#include <fmt/format.h>

REGISTER_COMPONENT(UISplashLoading);

void UISplashLoading::Visit(Archive& a) {
    a("LoadingIcon", LoadingIcon);
    a("sizeIcon", sizeIcon);
    a("txtProgress", txtProgress);
    a("txtLoading", txtLoading);
}

void UISplashLoading::OnEnable() {
    StartRoutine(AnimateLoadingText());
}

Routine UISplashLoading::AnimateLoadingText() {
    static const char* const kLines[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    for (int i = 0;; i = (i + 1) % 4) {
        if (Text* t = txtLoading.get()) t->SetText(kLines[i]);
        co_await WaitForSeconds{0.5f};
    }
}

void UISplashLoading::Show(float v) {
    value = v;
    if (Text* t = txtProgress.get()) t->SetText(fmt::format("{0}%", LoadingPercent(v, sizeIcon)));
    if (RectTransform* bar = LoadingIcon.get())
        bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, v);
}

Tween UISplashLoading::Fill(float to, float duration) {
    // Starts from the current value, which Show updates on each step, so a new fill carries on
    // where the last one stopped.
    return Tweens::Float(value, to, duration, [this](float v) { Show(v); }).SetLink(gameObject());
}

void UISplashLoading::LoadingStartGame(float TimeLoading, Callback done, Callback pass2_3) {
    isHide = false;
    gameObject()->SetActive(true);
    Done = std::move(done);
    tweener.Kill();
    value = 50;
    if (Text* t = txtProgress.get()) t->SetText("0%");
    tweener = Fill(sizeIcon / 2, 3).OnComplete([this, TimeLoading, pass2_3] {
        if (pass2_3) pass2_3();
        // The first half took 3 s, so a TimeLoading of 10 leaves 7 s here; anything under 3 gives
        // 0 rather than a negative duration.
        tweener = Fill(sizeIcon, std::max(0.0f, TimeLoading - 3)).OnComplete([this] {
            if (isHide) return;
            isHide = true;
            Done.Run();
        });
    });
}

void UISplashLoading::ForceHideLoading(Callback DoneForce) {
    if (isHide) {
        if (DoneForce) DoneForce();
        return;
    }
    // Set before the fill starts, so a second call during it runs DoneForce at once without
    // waiting for the bar.
    isHide = true;
    tweener.Kill();
    if (RectTransform* bar = LoadingIcon.get()) value = bar->rect().width;
    tweener = Fill(sizeIcon, 0.5f).OnComplete([this, DoneForce] {
        Done.Run();
        if (DoneForce) DoneForce();
    });
}

void UISplashLoading::Hide() {
    Done.Reset();
    gameObject()->SetActive(false);
    tweener.Kill();
}
