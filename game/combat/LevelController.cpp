#include "game/combat/LevelController.h"

REGISTER_COMPONENT(LevelController);

namespace {
StaticReset resetLevelController([] { LevelController::ResetStatics(); });
}
