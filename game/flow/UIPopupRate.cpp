/*
 * Lets the player pick a star count and routes the submit by it. Init binds the buttons on the
 * first enable, OnStarClick keeps currentIndex and the images in step, and SubmitClick reads
 * currentIndex. Below five stars the rating is saved and the prompt finishes at once; at five,
 * RequestForReview runs as a routine over several frames. ShowDone is the end state that both
 * paths share.
 */
#include "game/flow/UIPopupRate.h"

#include "game/flow/GameManager.h"
#include "game/meta/PlayerData.h"
#include "platform/review/Review.h"

#include <memory>

REGISTER_COMPONENT(UIPopupRate);

namespace {
void TesterError(const std::string& line) {
    if (GameManager::isTester()) Log::Error(line);
}
} // namespace

void UIPopupRate::Visit(Archive& a) {
    UIBase::Visit(a);
    a("btnRate", btnRate);
    a("btnStars", btnStars);
    a("imgStars", imgStars);
    a("iconStars", iconStars);
}

void UIPopupRate::OnEnable() {
    UIBase::OnEnable();
    Init();
}

void UIPopupRate::Init() {
    if (isInit) return;
    isInit = true;
    if (Button* submit = btnRate.get()) submit->onClick.AddListener([this] { SubmitClick(); });
    // Each listener captures its own copy of j, so a star reports its own position, counted from
    // 0.
    for (std::size_t j = 0; j < btnStars.size(); ++j)
        if (Button* star = btnStars[j].get())
            star->onClick.AddListener([this, j] { OnStarClick(static_cast<int>(j)); });
    OnStarClick(4);
}

void UIPopupRate::OnStarClick(int index) {
    currentIndex = index;
    Sprite* empty = iconStars.size() > 0 ? iconStars[0].get() : nullptr;
    Sprite* full = iconStars.size() > 1 ? iconStars[1].get() : nullptr;
    // Index 2 gives images 0, 1 and 2 the full sprite and the rest the empty one: three stars.
    for (std::size_t i = 0; i < imgStars.size(); ++i)
        if (Image* star = imgStars[i].get()) star->SetSprite(static_cast<int>(i) <= index ? full : empty);
}

void UIPopupRate::ShowDone() {
    if (Button* close = ButtonClose.get()) close->gameObject()->SetActive(true);
    if (Button* submit = btnRate.get()) submit->gameObject()->SetActive(false);
}

void UIPopupRate::SubmitClick() {
    GameManager* game = GameManager::Instance();
    Ref<UIPopupRate> self = this;
    // Handed to the overlay, which may call it after this method has returned, hence the Ref and
    // the check.
    auto done = [self] {
        if (UIPopupRate* popup = self.get()) popup->ShowDone();
    };
    if (game) game->ShowLoadingNetwork(kWaitSeconds, done);
    // Indices 0 to 3 mean one to four stars, so index 2 is saved as 3. Without a game manager
    // there is no overlay to run done, and it is called directly.
    if (currentIndex < 4) {
        PlayerData::Instance()->SetRating(currentIndex + 1);
        if (OnComplete) OnComplete();
        if (game)
            game->HideLoadingNetwork();
        else
            done();
        return;
    }
    TesterError("RATE: Start Rate");
    StartRoutine(RequestForReview());
    PlayerData::Instance()->SetRating(5);
    if (OnComplete) OnComplete();
}

Routine UIPopupRate::RequestForReview() {
    platform::ReviewManager manager;
    struct Answer {
        bool done = false;
        platform::ReviewErrorCode error = platform::ReviewErrorCode::NoError;
        platform::ReviewInfo info;
    };
    // Shared between the routine and the callback, so the answer has a valid place to land however
    // late it comes. The loop below checks it once a frame.
    auto request = std::make_shared<Answer>();
    manager.RequestReviewFlow([request](platform::ReviewErrorCode error, platform::ReviewInfo info) {
        *request = Answer{true, error, info};
    });
    if (GameManager::isTester()) Log::Info("RATE: request flow");
    while (!request->done) co_await NextFrame{};
    if (GameManager::isTester()) Log::Info("RATE: request flow done");
    if (request->error != platform::ReviewErrorCode::NoError) {
        TesterError("RATE: RequestReviewFlow failed");
        co_return; // the overlay's time-out brings the close button back
    }
    auto launch = std::make_shared<Answer>();
    // Needs the info from the first answer, so it can start only after a request without error.
    manager.LaunchReviewFlow(request->info, [launch](platform::ReviewErrorCode error) {
        launch->error = error;
        launch->done = true;
    });
    while (!launch->done) co_await NextFrame{};
    if (launch->error != platform::ReviewErrorCode::NoError) {
        TesterError("RATE: LaunchReviewFlow failed");
        co_return;
    }
    ShowDone();
    if (GameManager* game = GameManager::Instance()) game->HideLoadingNetwork();
}

void UIPopupRate::Hide() {
    // A prompt that is submitted and then hidden calls OnComplete twice, so its handler must
    // tolerate a repeat.
    UIBase::Hide();
    if (OnComplete) OnComplete();
}
