/*
 * Builds the ad screens from UI objects at run time: a full-screen overlay and a bottom banner
 * strip. Present creates the overlay, whose Update then counts frames and calls the script's
 * callbacks in order: displayed, reward if one is due, closed. Close and OnDestroy share the
 * closed flag, so the closed callback runs once, whichever comes first.
 */
#include "platform/ads/AdScreens.h"

#include "engine/core/Guard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"

#include <utility>

namespace platform {

REGISTER_COMPONENT(FullscreenAdOverlay);
REGISTER_COMPONENT(BannerStrip);

namespace {

// The callers here pass objects from CreateUIObject and rely on a non-null result.
engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

void Stretch(engine::GameObject* go) {
    auto* rt = Rect(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                    engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 box) {
    engine::GameObject* go = engine::CreateUIObject(name, parent->transform());
    auto* rt = Rect(go);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(box);
    rt->SetAnchoredPosition(pos);
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->SetColor({1, 1, 1, 1});
    // Lets touches pass through the text to what lies under it, such as the Close button.
    t->raycastTarget = false;
    return t;
}

// An empty callback is skipped; others run guarded, under a label naming the step.
void Call(const std::function<void()>& f, const char* what) {
    if (f) engine::RunGuarded(std::string("[Ads] ") + what, f);
}

} // namespace

FullscreenAdOverlay* FullscreenAdOverlay::Present(FullscreenAdScript script) {
    engine::GameObject* root = engine::CreateUIObject("AdOverlay", nullptr);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    engine::DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<FullscreenAdOverlay>();
    // Build reads the title from the script, so the script goes in first. A length under 1 becomes
    // 1 frame.
    overlay->script = std::move(script);
    if (overlay->script.frames < 1) overlay->script.frames = 1;
    overlay->Build();
    return overlay;
}

void FullscreenAdOverlay::Build() {
    // The background is created first, so the labels and the button are drawn over it.
    engine::GameObject* bg = engine::CreateUIObject("Background", transform());
    Stretch(bg);
    bg->AddComponent<engine::Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.97f}); // takes every touch
    Label(gameObject(), "Title", "Ad: " + script.title, 48, {0.5f, 0.5f}, {0, 120}, {900, 80});
    countdown = Label(gameObject(), "Countdown", "", 40, {0.5f, 0.5f}, {0, 0}, {900, 70});

    engine::GameObject* close = engine::CreateUIObject("Close", transform());
    auto* rt = Rect(close);
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({160, 80});
    rt->SetAnchoredPosition({-100, -60});
    close->AddComponent<engine::Image>()->SetColor({0.3f, 0.3f, 0.35f, 1});
    close->AddComponent<engine::Button>()->onClick.AddListener(this, &FullscreenAdOverlay::Close);
    Label(close, "Text", "Close", 32, {0.5f, 0.5f}, {0, 0}, {160, 80});
}

void FullscreenAdOverlay::Update() {
    if (closed) return;
    if (!displayed) {
        displayed = true;
        // The callback may close the overlay, so the flag is tested again before counting.
        Call(script.onDisplayed, "displayed");
        if (closed) return;
    }
    ++elapsed;
    // Closes halfway, rounded up, and without a reward: 120 frames end at 60, 121 at 61.
    if (script.end == AdShowEnd::ClosedEarly && !ended && elapsed >= (script.frames + 1) / 2) {
        Close();
        return;
    }
    if (!ended && elapsed >= script.frames) {
        // Makes this branch run once, so the reward is given once; the overlay then waits for the
        // Close button while a window is open.
        ended = true;
        if (script.rewarded) Call(script.onReward, "reward");
    } else if (ended && !engine::Window::IsOpen()) {
        Close(); // no one to press the button
        return;
    }
    if (engine::Text* t = countdown.get()) {
        // Rounds up to whole seconds of 60 frames: 61 frames left give (61 + 59) / 60 = 2.
        const int left = FramesLeft() > 0 ? (FramesLeft() + 59) / 60 : 0;
        t->SetText(ended ? (script.rewarded ? "Reward earned" : "") : "Ends in " + std::to_string(left));
    }
}

void FullscreenAdOverlay::Close() {
    if (closed) return;
    // Set before Destroy so that OnDestroy finds the ad closed and does not report it again.
    closed = true;
    engine::Destroy(gameObject());
    Call(script.onClosed, "closed");
}

void FullscreenAdOverlay::OnDestroy() {
    // Taken off the screen by something else: the ad still ends.
    if (closed) return;
    closed = true;
    Call(script.onClosed, "closed");
}

BannerStrip* BannerStrip::Create(const std::string& label) {
    engine::GameObject* root = engine::CreateUIObject("AdBanner", nullptr);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    engine::DontDestroyOnLoad(root);
    engine::GameObject* strip = engine::CreateUIObject("Strip", root->transform());
    auto* rt = Rect(strip);
    // Spans the parent's bottom edge: the anchors stretch the width, and the pivot at the bottom
    // lets the height grow upward.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, kHeight});
    rt->SetAnchoredPosition({0, 0});
    strip->AddComponent<engine::Image>()->SetColor({0, 0, 0, 1});
    Label(strip, "Text", "Ad: " + label, 30, {0.5f, 0.5f}, {0, 0}, {900, kHeight});
    auto* banner = root->AddComponent<BannerStrip>();
    // Stays hidden until SetVisible(true).
    root->SetActive(false);
    return banner;
}

void BannerStrip::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
}

bool BannerStrip::Visible() const {
    return gameObject()->activeSelf();
}

void BannerStrip::SetColor(const engine::Color& color) {
    // The name must match the child made in Create.
    if (engine::Transform* strip = transform()->Find("Strip"))
        if (auto* image = strip->gameObject()->GetComponent<engine::Image>()) image->SetColor(color);
}

void DestroyBannerStrip(engine::Ref<BannerStrip>& strip) {
    if (BannerStrip* s = strip.get()) engine::Destroy(s->gameObject());
    // The reference is cleared even if the strip is already gone.
    strip = engine::Ref<BannerStrip>();
}

} // namespace platform
