/*
 * Binds the button's click to loading sceneKey while enabled; the key is read at click time.
 */
#include "game/tycoon/Manager/TycoonSceneButton.h"

REGISTER_COMPONENT(Manager::TycoonSceneButton);

namespace Manager {

void TycoonSceneButton::OnEnable() {
    click.Bind(GetComponent<Button>(), &Button::onClick,
               [this] { SceneManager::LoadSceneAsync(sceneKey, LoadSceneMode::Single); });
}

} // namespace Manager
