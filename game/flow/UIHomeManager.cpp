/*
 * Keeps three pages on one horizontal strip, with the selected page at x 0 and the others a page
 * width to either side. LoadData fills the home panel, shop and top bar, then InitBotPanel places
 * the pages and stores the width that later slides use, so it has to run before a tab change can
 * move a page by a real distance. Page changes go through OnClickButtonDown, which compares the
 * new page with senceSelect to choose the moves. The popup openers await OpenUI, fill the popup
 * only if one came back, and return the pointer, which may be null.
 */
#include "game/flow/UIHomeManager.h"

#include "game/flow/ButtonBottom.h"
#include "game/flow/GameManager.h"
#include "game/flow/HomeUI.h"
#include "game/flow/TopHandle.h"
#include "game/flow/UIGamePlayManager.h"
#include "game/flow/UINotice.h"
#include "game/flow/UIPopupCheat.h"
#include "game/flow/UIPopupMiniBooster.h"
#include "game/flow/UIPopupMoreHeart.h"
#include "game/flow/UIPopupRemoveAds.h"
#include "game/flow/UIPopupSetting.h"
#include "game/flow/UIShowReward.h"
#include "game/meta/UIShop.h"

REGISTER_COMPONENT(UIHomeManager);

namespace {
StaticReset resetHomeManager([] { UIHomeManager::ResetStatics(); });
} // namespace

void UIHomeManager::Visit(Archive& a) {
    UIBaseManager::Visit(a);
    a("homeUI", homeUI);
    a("uiShop", uiShop);
    a("topHandle", topHandle);
    a("buttonBottoms", buttonBottoms);
    a("transformDown", transformDown);
    // Each array slot has its own entry, and the slot number is the page number that MovePage
    // indexes by.
    a("panelSence0", panelSence[0]);
    a("panelSence1", panelSence[1]);
    a("panelSence2", panelSence[2]);
    a("RectScreen", RectScreen);
    a("objCheat", objCheat);
    a("top", top);
}

void UIHomeManager::LoadData() {
    if (HomeUI* home = homeUI.get()) home->LoadData();
    if (UIShop* shop = uiShop.get()) shop->LoadData();
    if (TopHandle* bar = topHandle.get()) bar->LoadData();
    InitBotPanel();
    GameManager* game = GameManager::Instance();
    // With no game manager the top bar counts as shown.
    SetActiveUITop(!game || game->IsActiveUI());
}

void UIHomeManager::SetActiveUITop(bool isOn) {
    // Only the alpha changes; the bar's object is not deactivated here.
    if (CanvasGroup* group = top.get()) group->SetAlpha(isOn ? 1.0f : 0.0f);
}

void UIHomeManager::InitBotPanel() {
    // Set before OnClickButtonDown(1), so that call finds page 1 already selected: it updates the
    // tabs and the highlight but starts no page slide.
    senceSelect = 1;
    // Without RectScreen the width is 0 and the three pages all land at x 0.
    const float w = RectScreen ? RectScreen->rect().width : 0.0f;
    // With a width of 1080 the pages land at -1080, 0 and 1080.
    for (int page = 0; page < 3; ++page)
        if (RectTransform* rt = panelSence[page].get()) rt->SetAnchoredPosition(Vector2((page - 1) * w, 0));
    widthScreen = w;
    OnClickButtonDown(1);
}

// `page` indexes the array unchecked, so it must be 0 to 2. An empty slot is skipped, and a jump
// keeps the panel's present y.
void UIHomeManager::MovePage(int page, float x, bool slide) {
    RectTransform* rt = panelSence[page].get();
    if (!rt) return;
    if (slide)
        UiTweens::AnchorPosX(rt, x, kPageSlide);
    else
        rt->SetAnchoredPosition(Vector2(x, rt->anchoredPosition().y));
}

void UIHomeManager::OnClickButtonDown(int id) {
    Transform* highlight = transformDown.get();
    // Running slides are finished first, so new ones start from settled positions and an earlier
    // highlight slide cannot light its old tab after the new one is lit.
    if (highlight) Tweens::Complete(highlight);
    for (const Ref<RectTransform>& page : panelSence)
        if (page) Tweens::Complete(page.get());

    auto applyTabs = [this, id] {
        for (std::size_t i = 0; i < buttonBottoms.size(); ++i)
            if (ButtonBottom* tab = buttonBottoms[i].get()) tab->OnActive(static_cast<int>(i) == id);
    };
    applyTabs();
    // An id outside the tab list, or an empty slot, leaves the highlight where it is.
    if (highlight && id >= 0 && id < static_cast<int>(buttonBottoms.size()) && buttonBottoms[id]) {
        const float x = buttonBottoms[id]->transform()->localPosition().x;
        // The callback holds a Ref and checks it again, so it does nothing if the manager has gone
        // before the slide ends.
        Ref<UIHomeManager> self = this;
        Tweens::LocalMoveX(highlight, x, kHighlightSlide)
            .SetLink(gameObject(), LinkBehaviour::KillOnDisable)
            .OnComplete([self, id] {
                if (UIHomeManager* m = self.get())
                    for (std::size_t i = 0; i < m->buttonBottoms.size(); ++i)
                        if (ButtonBottom* tab = m->buttonBottoms[i].get()) tab->OnActive(static_cast<int>(i) == id);
            });
    }

    const float w = widthScreen;
    if (id != senceSelect) {
        // Going from page 2 to page 0 at width 1080, the home panel has to get from -1080 to 1080.
        // A slide would drag it across the visible area between the two moving pages, so it jumps
        // instead; going from page 0 to page 2 is the mirror case.
        switch (id) {
        case 0:
            MovePage(0, 0, true);
            MovePage(1, w, senceSelect != 2); // from page 2 the home panel jumps off to the right
            MovePage(2, w, true);
            break;
        case 1:
            MovePage(0, -w, true);
            MovePage(1, 0, true);
            MovePage(2, w, true);
            break;
        case 2:
            MovePage(0, -w, true);
            MovePage(1, -w, senceSelect != 0); // from page 0 the home panel jumps off to the left
            MovePage(2, 0, true);
            break;
        default:
            break;
        }
    }
    // Stored last, because the cases above need the page being left to choose between slide and
    // jump.
    senceSelect = id;
}

void UIHomeManager::OpenShop(ETypeArea type) {
    // Walks a copy, so a Hide that changes lstUI cannot disturb the loop.
    std::vector<Ref<UIBase>> open = lstUI;
    for (const Ref<UIBase>& ui : open)
        if (UIBase* popup = ui.get(); popup && !popup->KeepInScene) popup->Hide();
    // The page changes even when there is no shop object; only the scrolling below depends on it.
    OnClickButtonDown(0);
    UIShop* shop = uiShop.get();
    if (!shop) return;
    switch (type) {
    case ETypeArea::coin:
        shop->ScrollToAreaCoin(true);
        break;
    case ETypeArea::booster:
        shop->ScrollToAreaBooster(true);
        break;
    case ETypeArea::heart:
        shop->ScrollToAreaHeart(true);
        break;
    }
}

Task<UIPopupSetting*> UIHomeManager::OpenUIPopupSetting() {
    UIPopupSetting* ui = co_await OpenUI<UIPopupSetting>(PopupKey::Setting, canvasDialog.get());
    if (ui) ui->LoadInHome();
    co_return ui;
}

// The strings are taken by value so that they live in the coroutine across the await, even if the
// caller's own have gone by then.
Task<UINotice*> UIHomeManager::OpenPopupNotice(std::string title, std::string message, Action Yes, Action No) {
    UINotice* ui = co_await OpenUI<UINotice>(PopupKey::Notice, canvasDialog.get());
    if (ui) ui->ShowMessage(title, message, std::move(Yes), std::move(No));
    co_return ui;
}

Task<UIShowReward*> UIHomeManager::OpenUIShowReward() {
    UIShowReward* ui = co_await OpenUI<UIShowReward>(PopupKey::Reward, canvasDialog.get());
    if (ui) ui->Show();
    co_return ui;
}

Task<UIPopupRemoveAds*> UIHomeManager::OpenUIRemoveAdsPack() {
    UIPopupRemoveAds* ui = co_await OpenUI<UIPopupRemoveAds>(PopupKey::RemoveAdsPack, canvasDialog.get());
    if (ui) ui->LoadData();
    co_return ui;
}

Task<UIPopupMiniBooster*> UIHomeManager::OpenPopupMiniBooster(EItem type) {
    UIPopupMiniBooster* ui = co_await OpenUI<UIPopupMiniBooster>(PopupKey::MiniBooster, canvasDialog.get());
    if (ui) ui->LoadData(type);
    co_return ui;
}

Task<UIPopupMoreHeart*> UIHomeManager::OpenPopupMoreHeart(Action doneBuy, Action closeBuy) {
    UIPopupMoreHeart* ui = co_await OpenUI<UIPopupMoreHeart>(PopupKey::MoreHeart, canvasDialog.get());
    if (ui) ui->LoadData(std::move(doneBuy), std::move(closeBuy));
    co_return ui;
}

Task<UIPopupCheat*> UIHomeManager::OpenPopupCheat() {
    // Parented to canvasScene, unlike the other popups here, which go on canvasDialog.
    UIPopupCheat* ui = co_await OpenUI<UIPopupCheat>(PopupKey::Cheat, canvasScene.get());
    if (ui) ui->Show();
    co_return ui;
}
