/*
 * Plays the win popup's entrance as one sequence. Show first stops what an earlier run left going,
 * shrinks the parts that pop in to nothing, then places the tweens at fixed times, skipping parts
 * that are not set; the title's endless shake begins when the sequence completes.
 */
#include "game/flow/VictoryPopup.h"

REGISTER_COMPONENT(VictoryPopup);

void VictoryPopup::Visit(Archive& a) {
    a("victoryText", victoryText);
    a("mainRewardGroup", mainRewardGroup);
    a("multiplierBar", multiplierBar);
    a("claimButton", claimButton);
    a("nextButton", nextButton);
    a("topCurrencyBar", topCurrencyBar);
    a("nextBtnCG", nextBtnCG);
}

void VictoryPopup::KillTweens() {
    Tweens::Kill(gameObject());
    // The shake started in OnComplete targets the title itself, not the game object, so it needs a
    // kill of its own; it loops without end.
    if (RectTransform* t = victoryText.get()) Tweens::Kill(t);
}

void VictoryPopup::Show() {
    KillTweens();
    for (const Ref<RectTransform>& part :
         {victoryText, mainRewardGroup, multiplierBar, claimButton, nextButton})
        if (RectTransform* t = part.get()) t->SetLocalScale(Vector3::zero);
    if (CanvasGroup* cg = nextBtnCG.get()) cg->SetAlpha(0);

    Sequence seq = Tweens::Sequence().SetTarget(gameObject()).SetUpdate(true);
    if (RectTransform* bar = topCurrencyBar.get())
        seq.Insert(0, Tweens::PunchScale(bar, Vector3(0.1f, 0.1f, 0.1f), 0.3f, 5, 1));
    if (RectTransform* title = victoryText.get()) {
        seq.Insert(0, Tweens::Scale(title, Vector3::one, 0.5f).SetEase(Ease::OutElastic));
        seq.Insert(0, Tweens::PunchRotation(title, Vector3(0, 0, 8), 0.6f, 8, 1));
    }
    if (RectTransform* group = mainRewardGroup.get())
        seq.Insert(0.4f, Tweens::Scale(group, Vector3::one, 0.5f).SetEase(Ease::OutBack));
    if (RectTransform* bar = multiplierBar.get())
        seq.Insert(0.6f, Tweens::Scale(bar, Vector3::one, 0.5f).SetEase(Ease::OutBack));
    if (RectTransform* claim = claimButton.get())
        seq.Insert(0.8f, Tweens::Scale(claim, Vector3::one, 0.7f).SetEase(Ease::OutElastic));
    // The next button waits until 2 s, half a second after the claim button has settled at 0.8 +
    // 0.7 = 1.5 s; its own tween ends at 2.4 s.
    if (RectTransform* next = nextButton.get())
        seq.Insert(2.0f, Tweens::Scale(next, Vector3::one, 0.4f).SetEase(Ease::OutBack));
    if (CanvasGroup* cg = nextBtnCG.get()) seq.Insert(2.0f, UiTweens::Fade(cg, 1, 0.4f));
    Ref<RectTransform> title = victoryText;
    // Captures a Ref to the title rather than this, so the callback never touches a destroyed
    // popup.
    seq.OnComplete([title] {
        if (RectTransform* t = title.get())
            Tweens::ShakeRotation(t, 2, 3, 2, 90, false, false).SetLoops(-1).SetUpdate(true);
    });
}
