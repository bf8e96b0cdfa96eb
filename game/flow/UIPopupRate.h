#pragma once
// A five-star rating prompt: fewer than five stars are only recorded; five are recorded and start the
// store's review flow. The submit shows the network-wait overlay for at most 3 s.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

#include <functional>
#include <vector>

class UIPopupRate : public UIBase {
public:
    COMPONENT_TYPE(UIPopupRate)
    using Action = std::function<void()>;

    static constexpr float kWaitSeconds = 3;

    Ref<Button> btnRate;                  // submit
    std::vector<Ref<Button>> btnStars;    // left to right
    std::vector<Ref<Image>> imgStars;     // same length
    std::vector<AssetRef<Sprite>> iconStars; // 0 empty, 1 full
    int currentIndex = 4;                 // the last full star; 4 is five stars
    bool isInit = false;
    Action OnComplete; // after a submit and after hiding

    // Binds the buttons once; a new prompt starts at five stars.
    void Init();
    void OnStarClick(int index);
    void SubmitClick();
    void Hide() override;
    Routine RequestForReview();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;

private:
    void ShowDone(); // the close button back, the submit gone
};
