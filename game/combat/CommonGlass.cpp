/*
 * Turns the first contact with something not tagged "Glass" into Break, which swaps the pane for
 * its broken pieces.
 */
#include "game/combat/CommonGlass.h"

#include "engine/physics/Collision.h"
#include "game/foundation/FlowEvents.h"
#include "game/foundation/SoundManager.h"

REGISTER_COMPONENT(CommonGlass);

void CommonGlass::Visit(Archive& a) {
    a("brokenGlass", brokenGlass)("upperFrame", upperFrame)("glassCol", glassCol)("glass", glass);
    a("sounds", sounds);
}

void CommonGlass::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject();
    if (other && other->CompareTag("Glass")) return;
    Break();
}

// Every reference is tested on its own, so a pane lacking a frame, sounds or pieces still does the
// rest.
void CommonGlass::Break() {
    if (Manager::SoundManager* sound = FlowEvents::GameSoundManager()) sound->PlayRandomSoundFX(sounds);
    if (glass) glass->SetEnabled(false);
    if (glassCol) glassCol->SetEnabled(false);
    if (brokenGlass) brokenGlass->SetActive(true);
    if (upperFrame) upperFrame->SetActive(false);
}
