/*
 * Registers the tutorial component and ties its instance pointer to the static reset.
 */
#include "game/merge/TutorialController.h"

REGISTER_COMPONENT(TutorialController);

namespace {
StaticReset resetTutorialController([] { TutorialController::ResetStatics(); });
}
