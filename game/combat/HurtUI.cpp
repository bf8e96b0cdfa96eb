/*
 * Flashes an image and plays a hurt sound whenever the player's unit takes damage. Init clears the
 * image and starts a routine that waits for a level to exist, then subscribes to that level's
 * player. The subscription is remembered in `listened` and ends with the unit's death or when a
 * later Init replaces it.
 */
#include "game/combat/HurtUI.h"

#include "game/combat/LevelController.h"
#include "game/combat/UnitController.h"
#include "game/flow/GameManager.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(HurtUI);

namespace {

// The level's player unit: the level controller's own once it names one, else the unit tagged "Player".
template <class Level> UnitController* PlayerOfLevel(Level* level) {
    // Decided at compile time; being in a template, the branch that does not fit the level's type
    // is discarded without having to compile.
    if constexpr (requires { level->PlayerUnit(); }) {
        return level->PlayerUnit();
    } else {
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Player"))
            if (auto* unit = go->GetComponent<UnitController>()) return unit;
        return nullptr;
    }
}

} // namespace

void HurtUI::SetAlpha(float alpha) {
    if (!img) return;
    Color c = img->color();
    c.a = alpha;
    img->SetColor(c);
}

void HurtUI::Init() {
    if (img) img->SetColor(Color(targetColor.r, targetColor.g, targetColor.b, 0));
    StartRoutine(WaitForLevel());
}

Routine HurtUI::WaitForLevel() {
    while (!LevelController::Instance())
        co_await NextFrame{};
    UnitController* unit = PlayerOfLevel(LevelController::Instance());
    if (!unit) co_return;
    // Drops the earlier subscription first; listening twice to the same unit would play two sounds
    // per hit.
    if (listened) OnDie(listened.get());
    listened = unit;
    unit->OnTakeDameEvent.Add(this, &HurtUI::OnTakeDame);
    unit->OnDieEvent.Add(this, &HurtUI::OnDie);
}

void HurtUI::OnTakeDame() {
    if (GameManager* gm = GameManager::Instance())
        if (gm->soundManager) gm->soundManager->PlayRandomSoundFX(dieSounds);
    if (!img) return;
    // A hit during a flash restarts it from clear. Two yoyo loops of 0.15 s raise the alpha to the
    // target's, 0.5 by default, and back to 0 in 0.3 s.
    Tweens::Kill(img.get());
    img->SetColor(Color(targetColor.r, targetColor.g, targetColor.b, 0));
    Ref<HurtUI> self = this;
    UiTweens::Fade(img.get(), targetColor.a, kFlashHalf)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([self] {
            if (self) self->SetAlpha(0);
        });
}

void HurtUI::OnDie(UnitController*) {
    // Works on the remembered unit and not the argument, which lets WaitForLevel use it to
    // unsubscribe.
    if (UnitController* unit = listened.get()) {
        unit->OnTakeDameEvent.Remove(this, &HurtUI::OnTakeDame);
        unit->OnDieEvent.Remove(this, &HurtUI::OnDie);
    }
    listened = nullptr;
}
