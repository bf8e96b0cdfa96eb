/*
 * Fills the notice from the current level and shows or hides its object.
 */
#include "game/combat/DefeatedBossNoti.h"

#include "game/flow/GameManager.h"

#include <fmt/format.h>

REGISTER_COMPONENT(DefeatedBossNoti);

void DefeatedBossNoti::Open() {
    gameObject()->SetActive(true);
    GameManager* game = GameManager::Instance();
    // With no game manager the level counts as 1, which announces level 4; level 4 itself
    // announces 8.
    const int level = game ? game->Level() : 1;
    if (Text* t = content.get())
        t->SetText(
            fmt::format("Next finisher\nunlock at <color=#2CC5C7>lv{0}</color>", NextFinisherLevel(level)));
}

void DefeatedBossNoti::Close() {
    gameObject()->SetActive(false);
}
