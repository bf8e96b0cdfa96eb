/*
 * Runs a loading overlay from three animations: the bar's width, the icon's scale and the cut-out
 * radius on the background material. Loading starts them together. HideLoading replaces the bar's
 * tween with a short fill, then shrinks the icon, opens the cut-out and deactivates the object,
 * each step started by the end of the one before. onLoadingDone is shared by both paths and runs
 * at whichever comes first, the bar's own end or the hide's fill.
 */
#include "game/flow/UIPopupLoading.h"

#include "game/flow/LoadingPercent.h"

#include <fmt/format.h>

REGISTER_COMPONENT(UIPopupLoading);

void UIPopupLoading::Visit(Archive& a) {
    a("loadingIcon", loadingIcon);
    a("txtProgress", txtProgress);
    a("bgShader", bgShader);
    a("iconScale", iconScale);
    a("sizeIconMax", sizeIconMax);
    a("animDuration", animDuration);
    a("shaderAnimDuration", shaderAnimDuration);
}

void UIPopupLoading::Awake() {
    if (Image* bg = bgShader.get()) {
        // A copy of its own, so the shared material asset is never changed or destroyed.
        bgMaterial = bg->material() ? bg->material()->Clone() : std::make_unique<Material>();
        // A material without the property starts at 1, so the overlay begins open.
        if (!bgMaterial->HasProperty(kCutoutRadius)) bgMaterial->SetFloat(kCutoutRadius, 1);
    }
}

void UIPopupLoading::OnDestroy() {
    // Stopped before the material is released, because the cut-out tween uses it as its target.
    StopTweens();
    bgMaterial.reset();
}

float UIPopupLoading::CutoutRadius() const {
    return bgMaterial ? bgMaterial->GetFloat(kCutoutRadius) : 1.0f;
}

// `value` is a bar width from 0 to sizeIconMax, not a percentage; the conversion happens only for
// the text.
void UIPopupLoading::ShowProgress(float value) {
    progress = value;
    if (RectTransform* bar = loadingIcon.get())
        bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, value);
    if (Text* t = txtProgress.get())
        t->SetText(fmt::format("Loading {0}%", LoadingPercent(value, sizeIconMax)));
}

Tween UIPopupLoading::Bar(float from, float to, float duration) {
    return Tweens::Float(from, to, duration, [this](float v) { ShowProgress(v); })
        .SetUpdate(true)
        .SetLink(gameObject());
}

void UIPopupLoading::MoveCutout(float from, float to, std::function<void()> done) {
    Material* m = bgMaterial.get();
    Image* bg = bgShader.get();
    if (m) {
        // Ends an earlier cut-out tween first, so two of them never write the radius at once.
        Tweens::Kill(m);
        m->SetFloat(kCutoutRadius, from);
    }
    // Runs even without a material, so that `done` still fires and the hide sequence can reach its
    // end.
    Tween t = Tweens::Float(from, to, shaderAnimDuration, [this](float v) {
                  if (Material* mat = bgMaterial.get()) mat->SetFloat(kCutoutRadius, v);
              }).OnComplete(std::move(done));
    if (m) t.SetTarget(m);
    t.SetLink(bg ? bg->gameObject() : gameObject());
}

void UIPopupLoading::StopTweens() {
    // The bar is stopped through its handle; the icon and cut-out tweens are found by their
    // targets.
    loadingTweener.Kill();
    if (Transform* icon = iconScale.get()) Tweens::Kill(icon);
    if (Material* m = bgMaterial.get()) Tweens::Kill(m);
}

void UIPopupLoading::Loading(float duration, Callback onDone, Callback onLoadIconDone) {
    StopTweens();
    // Makes HideLoading work again after an earlier hide has completed.
    isHiding = false;
    gameObject()->SetActive(true);
    onLoadingDone = std::move(onDone);
    ShowProgress(0);
    loadingTweener = Bar(0, sizeIconMax, duration).OnComplete([this] { onLoadingDone.Run(); });
    if (Transform* icon = iconScale.get()) {
        icon->SetLocalScale(Vector3::zero);
        Tweens::Scale(icon, Vector3::one, animDuration)
            .SetEase(Ease::OutBack)
            .SetUpdate(true)
            .SetLink(icon->gameObject());
    }
    MoveCutout(1, 0, [onLoadIconDone] {
        if (onLoadIconDone) onLoadIconDone();
    });
}

void UIPopupLoading::HideLoading(Callback onQuickFinish, Callback onFinalHide) {
    // The flag is set only when the fill ends, so a second call during the 0.2 second fill
    // restarts it and replaces both callbacks of the first.
    if (isHiding) return;
    loadingTweener.Kill();
    onHideDone = std::move(onFinalHide);
    // Fills from where the bar stands: at width 40 of 100 it runs from 40 to 100. Without a bar,
    // the last progress value is used.
    const float from = loadingIcon ? loadingIcon->rect().width : progress;
    loadingTweener = Bar(from, sizeIconMax, 0.2f).OnComplete([this, onQuickFinish] {
        if (isHiding) return;
        isHiding = true;
        // Covers a hide that comes before the bar has run out; if it had already run out, the
        // callback is spent and nothing happens.
        onLoadingDone.Run();
        if (onQuickFinish) onQuickFinish();
        auto open = [this] {
            MoveCutout(0, 1, [this] {
                onHideDone.Run();
                StopTweens();
                gameObject()->SetActive(false);
            });
        };
        if (Transform* icon = iconScale.get()) {
            icon->SetLocalScale(Vector3::one);
            Tweens::Scale(icon, Vector3::zero, animDuration)
                .SetEase(Ease::InBack)
                .SetUpdate(true)
                .SetLink(icon->gameObject())
                .OnComplete(open);
        } else {
            // With no icon to shrink, the cut-out opens straight away.
            open();
        }
    });
}
