/*
 * Shows a remaining/total text that starts full on enable and drops by one for each death the
 * level reports. The handler is attached only while the object is enabled.
 */
#include "game/combat/CurrentAmountEnemyController.h"

#include "game/combat/LevelController.h"

#include <fmt/format.h>

REGISTER_COMPONENT(CurrentAmountEnemyController);

void CurrentAmountEnemyController::OnEnable() {
    LevelController* level = LevelController::Instance();
    if (level) level->OnEnemyDie.Add(this, &CurrentAmountEnemyController::OnEnemyDie);
    // The total is read just once here, so totalEnemy must be set before this object is enabled;
    // without a level the text is "0/0".
    currentAmount = totalAmount = level ? level->totalEnemy : 0;
    UpdateText();
}

void CurrentAmountEnemyController::OnDisable() {
    if (LevelController* level = LevelController::Instance())
        level->OnEnemyDie.Remove(this, &CurrentAmountEnemyController::OnEnemyDie);
}

void CurrentAmountEnemyController::OnEnemyDie(UnitController*) {
    currentAmount -= 1;
    UpdateText();
}

void CurrentAmountEnemyController::UpdateText() {
    if (Text* t = amountTxt.get()) t->SetText(fmt::format("{0}/{1}", currentAmount, totalAmount));
}
