/*
 * Start picks the look and hides the opening object; the player's entry into the trigger then
 * leads to OpenDoor, which shows that object.
 */
#include "game/combat/DoorController.h"

REGISTER_COMPONENT(DoorController);

void DoorController::Visit(Archive& a) {
    a("thisCollider", thisCollider)("openAnimObject", openAnimObject)("visuals", visuals);
}

void DoorController::Start() {
    if (openAnimObject) openAnimObject->SetActive(false);
    // A door without looks still opens.
    if (visuals.empty()) return;
    // Only the first look is hidden here, and the draw may show it again; the others keep their
    // scene state.
    if (visuals[0]) visuals[0]->SetActive(false);
    const Ref<GameObject>& look =
        visuals[static_cast<std::size_t>(Random::Range(0, static_cast<int>(visuals.size())))];
    if (look) look->SetActive(true);
}

void DoorController::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject()->tag() == "Player") OpenDoor();
}

void DoorController::OpenDoor() {
    // With the trigger off, walking through again doesn't reopen the door.
    if (thisCollider) thisCollider->SetEnabled(false);
    if (openAnimObject) openAnimObject->SetActive(true);
}
