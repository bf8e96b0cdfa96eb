/*
 * Fills the in-level bar on each enable and passes its clicks on to UIGamePlayManager. The
 * settings click is bound in OnEnable and released by Unbind, which the disable and destroy hooks
 * also call; ClickCheat has no listener bound in this class and is exposed through INVOKABLE.
 */
#include "game/flow/UITopInGame.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIGamePlayManager.h"

#include <fmt/format.h>

REGISTER_COMPONENT(UITopInGame);
INVOKABLE(UITopInGame, ClickCheat);
INVOKABLE(UITopInGame, ClickButtonSetting);


namespace {
int LevelOf() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the title shows level 1.
    return gm ? gm->Level() : 1;
}
} // namespace

void UITopInGame::Visit(Archive& a) {
    a("btnSetting", btnSetting);
    a("iconHard", iconHard);
    a("txtLevel", txtLevel);
    a("btnCheat", btnCheat);
}

void UITopInGame::OnEnable() {
    // Drops an earlier binding first, so a repeated enable cannot leave two listeners on one
    // button.
    Unbind();
    settingClick.Bind(btnSetting, &Button::onClick, [this] { ClickButtonSetting(); });
    LoadData(); // the bar shows with each level: its title, and the cheat button in tester mode
}

void UITopInGame::Unbind() {
    settingClick.Reset();
    isInit = false;
}

void UITopInGame::LoadData() {
    if (Text* t = txtLevel.get()) t->SetText(fmt::format("Level {0}", LevelOf()));
    if (GameObject* icon = iconHard.get()) icon->SetActive(true); // every level counts as hard
    isInit = true;
    if (GameObject* cheat = btnCheat.get()) cheat->SetActive(GameManager::isTester());
}

void UITopInGame::ClickButtonSetting() {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenUIPopupSetting();
}

void UITopInGame::ClickCheat() {
    if (UIGamePlayManager* ui = UIGamePlayManager::Instance()) ui->OpenPopupCheat();
}
