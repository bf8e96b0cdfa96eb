#pragma once
// The start-up splash: a bar with a percentage and an animated "Loading" line. Fills slowly while the
// game starts and quickly once the lobby is ready.
#include "game/Common.h"
#include "game/foundation/OnceCallback.h"

#include <functional>

class UISplashLoading : public Behaviour {
public:
    COMPONENT_TYPE(UISplashLoading)
    using Callback = std::function<void()>;

    Ref<RectTransform> LoadingIcon; // the bar; its width shows the progress
    float sizeIcon = 0;             // the bar's full width
    Ref<Text> txtProgress;          // "{0}%"
    Ref<Text> txtLoading;           // "Loading", "Loading." ...
    OnceCallback Done;
    Tween tweener;       // the running fill
    bool isHide = false; // finished, or finishing its fill

    // Half the bar in 3 s (then `pass2_3`), full at `TimeLoading` s (then `done`, unless forced before).
    void LoadingStartGame(float TimeLoading, Callback done, Callback pass2_3);
    // Fills the rest in 0.5 s, then runs Done and `DoneForce`; at once when already finished.
    void ForceHideLoading(Callback DoneForce);
    void Hide();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;

private:
    Tween Fill(float to, float duration);
    void Show(float value);
    Routine AnimateLoadingText();
    float value = 0;
};
