#pragma once
// The scene-transition overlay: the icon pops in while the cut-out closes over the screen, a
// "Loading {0}%" bar runs for at most a given time, then the bar fills, the icon pops out and the
// cut-out opens again.
#include "game/Common.h"
#include "game/foundation/OnceCallback.h"

#include <functional>
#include <memory>

class UIPopupLoading : public Behaviour {
public:
    COMPONENT_TYPE(UIPopupLoading)
    using Callback = std::function<void()>;

    static constexpr const char* kCutoutRadius = "_CutoutRadius"; // 1 open, 0 closed

    Ref<RectTransform> loadingIcon; // the bar
    Ref<Text> txtProgress;          // "Loading {0}%"
    Ref<Image> bgShader;            // the full-screen background with the cut-out
    Ref<Transform> iconScale;       // pops in and out
    float sizeIconMax = 100;
    float animDuration = 0.5f;
    float shaderAnimDuration = 0.6f;
    OnceCallback onLoadingDone;
    OnceCallback onHideDone;
    Tween loadingTweener;
    std::unique_ptr<Material> bgMaterial; // the overlay's own copy of the background's material
    bool isHiding = false; // a hide's fill completed; later hides are ignored until the next Loading

    // `onLoadIconDone` once the overlay has closed over the screen; `onDone` when the bar of `duration`
    // real seconds runs out before a hide.
    void Loading(float duration, Callback onDone, Callback onLoadIconDone);
    // `onQuickFinish` when the bar is full, `onFinalHide` once the overlay has gone.
    void HideLoading(Callback onQuickFinish, Callback onFinalHide);

    // The cut-out's radius (1 when there is no material).
    float CutoutRadius() const;

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowProgress(float value);
    Tween Bar(float from, float to, float duration);
    void MoveCutout(float from, float to, std::function<void()> done);
    void StopTweens();
    float progress = 0;
};
