/*
 * Runs one toast from text to removal. Both ShowMsg forms fill the text and call Present, which
 * puts the toast at its start height, fully transparent, and starts the routine that fades,
 * slides, waits and destroys it. Disabling or destroying the toast kills the tweens on its
 * transform, text and background.
 */
#include "game/flow/ToastElement.h"

#include "game/flow/ToastManager.h"

REGISTER_COMPONENT(ToastElement);

namespace {
void SetAlpha(Graphic* g, float alpha) {
    if (!g) return;
    Color c = g->color();
    c.a = alpha;
    g->SetColor(c);
}
} // namespace

void ToastElement::Visit(Archive& a) {
    a("imgBackground", imgBackground);
    a("txtContent", txtContent);
}

void ToastElement::ShowMsg(const std::string& content, float startPosY, float desPosY, float timeDestroy) {
    if (Text* t = txtContent.get()) {
        t->SetText(content);
        // Fits the width to the new text at once, without waiting for the next layout pass.
        if (auto* fitter = t->GetComponent<ContentSizeFitter>()) fitter->SetLayoutHorizontal();
    }
    Present(startPosY, desPosY, timeDestroy);
}

void ToastElement::ShowMsg(const std::string& content, const Color& color, float startPosY, float desPosY,
                           float timeDestroy) {
    if (Text* t = txtContent.get()) {
        t->SetText(content);
        t->SetColor(color);
        if (auto* fitter = t->GetComponent<ContentSizeFitter>()) fitter->SetLayoutHorizontal();
    }
    Present(startPosY, desPosY, timeDestroy);
}

void ToastElement::Present(float startPosY, float desPosY, float timeDestroy) {
    transform()->SetLocalPosition(Vector3(0, startPosY, 0));
    // Must precede StartRoutine: an inactive object cannot run a routine.
    gameObject()->SetActive(true);
    SetAlpha(imgBackground.get(), 0);
    SetAlpha(txtContent.get(), 0);
    StartRoutine(ToastRoutine(desPosY, timeDestroy));
}

Routine ToastElement::ToastRoutine(float desPosY, float timeDestroy) {
    if (Image* bg = imgBackground.get()) UiTweens::Fade(bg, 0.8f, 0.5f).SetUpdate(true);
    if (Text* t = txtContent.get()) UiTweens::Fade(t, 1, 0.5f).SetUpdate(true);
    Tweens::LocalMove(transform(), Vector3(0, desPosY, 0), 1).SetUpdate(true);
    // Counted from the start of the fade-in: with 2 seconds the toast is at full strength for
    // about 1.5 and gone after 2.2. This wait follows the game's time scale while the tweens do
    // not, so a paused game keeps the toast up.
    co_await WaitForSeconds{timeDestroy};
    if (Text* t = txtContent.get()) UiTweens::Fade(t, 0, 0.2f).SetUpdate(true);
    // The callback runs later, when the toast may be gone, so it holds a Ref and checks it. The
    // toast leaves the manager's list before it is destroyed.
    Ref<ToastElement> self = this;
    auto finish = [self] {
        ToastElement* toast = self.get();
        if (!toast) return;
        if (auto* manager = toast->GetComponentInParent<ToastManager>(true)) manager->RemoveToast(toast);
        Destroy(toast->gameObject());
    };
    // The removal hangs on the background's fade-out; without a background, a delayed call of the
    // same 0.2 seconds does it.
    if (Image* bg = imgBackground.get())
        UiTweens::Fade(bg, 0, 0.2f).SetUpdate(true).OnComplete(finish);
    else
        Tweens::DelayedCall(0.2f, finish, true).SetLink(gameObject());
}

void ToastElement::KillTweens() {
    Tweens::Kill(transform());
    if (Text* t = txtContent.get()) Tweens::Kill(t);
    if (Image* bg = imgBackground.get()) Tweens::Kill(bg);
}
