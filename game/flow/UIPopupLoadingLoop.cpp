/*
 * Uses a tween as a timer: the time-out and HideLoadding both run Done and deactivate the object,
 * which also kills the timer.
 */
#include "game/flow/UIPopupLoadingLoop.h"

REGISTER_COMPONENT(UIPopupLoadingLoop);

void UIPopupLoadingLoop::Loading(float TimeLoading, Callback done) {
    gameObject()->SetActive(true);
    Done = std::move(done);
    timeout.Kill(); // an earlier time-out must not end this showing
    // The values from 0 to 100 are thrown away; only the duration matters.
    timeout = Tweens::Float(0, 100, TimeLoading, [](float) {})
                  .SetUpdate(true)
                  .SetLink(gameObject(), LinkBehaviour::KillOnDisable)
                  .OnComplete([this] {
                      Done.Run();
                      gameObject()->SetActive(false);
                  });
}

void UIPopupLoadingLoop::HideLoadding(Callback hide, Callback /*hideDone*/) {
    if (hide) hide();
    Done.Run();
    gameObject()->SetActive(false);
}
