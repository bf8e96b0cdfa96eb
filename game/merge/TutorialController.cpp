/*
 * Runs a two-step lesson driven by static events. CheckTutorial resets everything and, if the
 * lesson is due, shows the buy hand and waits for OnBuyWeapon; that purchase starts the merge
 * step, which waits for OnMergeWeapon. The done flag is written only when the merge happens, so
 * leaving after the purchase begins again at the buy step next time.
 */
#include "game/merge/TutorialController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/merge/GridManager.h"
#include "game/merge/InputManager.h"
#include "game/merge/SaveLoadManager.h"
#include "game/merge/ShopManager.h"

REGISTER_COMPONENT(TutorialController);

using Merge3D::InputManager;
using Merge3D::ShopManager;

void TutorialController::Visit(Archive& a) {
    a("hand", hand);
    a("handUI", handUI);
    a("gridManager", gridManager);
}

void TutorialController::Awake() {
    MySingleton::Awake();
    FlowHooks::tutorialInit = [] {
        if (TutorialController* tutorial = Instance()) tutorial->Init();
    };
}

void TutorialController::OnDisable() {
    InputManager::OnMergeWeapon.Clear();
    ShopManager::OnBuyWeapon.Clear();
}

void TutorialController::Hide() {
    tutorialMerge.Kill();
    if (GameObject* h = hand.get()) h->SetActive(false);
    if (GameObject* h = handUI.get()) h->SetActive(false);
}

void TutorialController::CheckTutorial() {
    Hide();
    InputManager::OnMergeWeapon.Clear();
    ShopManager::OnBuyWeapon.Clear();
    GameManager* game = GameManager::Instance();
    // Without a game manager the level counts as 1, which keeps the tutorial off.
    const int level = game ? game->Level() : 1;
    if (level != 2 || PlayerPrefs::GetInt(Merge3D::GridKey::kTutorial, 0) != 0) return;
    ShopManager::OnBuyWeapon.Add(this, &TutorialController::CancelBuyTutorial);
    StartTutorialBuy();
}

void TutorialController::StartTutorialBuy() {
    if (GameObject* h = handUI.get()) h->SetActive(true);
}

void TutorialController::CancelBuyTutorial() {
    ShopManager::OnBuyWeapon.Clear();
    if (GameObject* h = handUI.get()) h->SetActive(false);
    StartTutorialMerge();
}

void TutorialController::StartTutorialMerge() {
    if (GameObject* h = hand.get()) h->SetActive(true);
    startLoc = nullptr;
    endLoc = nullptr;
    if (Merge3D::GridManager* grid = gridManager.get()) {
        for (const auto& column : grid->gridCells) {
            for (const auto& ref : column) {
                const Merge3D::GridCell* cell = ref.get();
                GameObject* obj = cell ? cell->currentItemObj.get() : nullptr;
                if (!obj) continue;
                if (!startLoc)
                    startLoc = obj->transform();
                else {
                    endLoc = obj->transform();
                    break;
                }
            }
            // The inner break leaves one column only; this one stops the search once both ends are
            // found.
            if (endLoc) break;
        }
    }
    InputManager::OnMergeWeapon.Add(this, &TutorialController::CancelMergeTutorial);
    StartTutorialMerge(startLoc.get(), endLoc.get());
}

void TutorialController::StartTutorialMerge(Transform* start, Transform* end) {
    tutorialMerge.Kill();
    GameObject* h = hand.get();
    // With fewer than two items on the board no slide starts, though the merge listener stays in
    // place.
    if (!h || !start || !end) return;
    h->transform()->SetPosition(start->position());
    // Each pass waits 0.5 s, slides for 1 s, then calls this method again with the current
    // startLoc and endLoc, so the loop follows the stored transforms and ends when either is null.
    tutorialMerge = Tweens::Move(h->transform(), end->position(), 1.0f).SetDelay(0.5f).SetLink(gameObject()).OnComplete([this] {
        StartTutorialMerge(startLoc.get(), endLoc.get());
    });
}

void TutorialController::CancelMergeTutorial() {
    InputManager::OnMergeWeapon.Clear();
    PlayerPrefs::SetInt(Merge3D::GridKey::kTutorial, 1);
    if (GameObject* h = hand.get()) h->SetActive(false);
    tutorialMerge.Kill();
}
