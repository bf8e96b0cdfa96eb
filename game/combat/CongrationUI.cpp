/*
 * Counts the level's enemy deaths while enabled and plays one icon animation per death through
 * OpenUI. Enabling restarts the count, and disabling takes the handler off the level's event.
 */
#include "game/combat/CongrationUI.h"

#include "game/combat/LevelController.h"

#include <algorithm>

REGISTER_COMPONENT(CongrationUI);

void CongrationUI::OnEnable() {
    cache = 0;
    if (LevelController* level = LevelController::Instance())
        level->OnEnemyDie.Add(this, &CongrationUI::OnEnemyDie);
}

void CongrationUI::OnDisable() {
    if (LevelController* level = LevelController::Instance())
        level->OnEnemyDie.Remove(this, &CongrationUI::OnEnemyDie);
}

void CongrationUI::OnEnemyDie(UnitController*) {
    cache += 1;
    OpenUI(cache);
}

void CongrationUI::OpenUI(int index) {
    // Kill 2 shows icons[0]; with three icons, kills 4 and 5 both show icons[2].
    if (index < 2 || icons.empty()) return;
    Image* image = icon.get();
    if (!image) return;
    // A quick second kill must end the running sequence first, or its fade would go on working on
    // the new icon.
    anim.Kill();
    image->gameObject()->SetActive(true);
    // The previous run faded the image to alpha 0, so full white makes it visible again.
    image->SetColor(Color::white);
    const int last = static_cast<int>(icons.size()) - 1;
    image->SetSprite(icons[static_cast<std::size_t>(std::min(index - 2, last))]);
    Transform* t = image->transform();
    t->SetLocalScale(Vector3::zero);
    const float r = Random::Range(-15.0f, 15.0f);
    anim = Tweens::Sequence();
    anim.Append(Tweens::Scale(t, Vector3::one, 0.5f).SetEase(Ease::OutBack));
    anim.Join(Tweens::ShakeRotation(t, 0.2f, Vector3(0, 0, r), 10, 90, false, true));
    anim.AppendInterval(0.75f);
    anim.Append(UiTweens::Fade(image, 0, 0.5f));
    anim.SetLink(gameObject());
}
