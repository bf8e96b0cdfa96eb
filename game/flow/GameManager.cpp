#include "game/flow/GameManager.h"

REGISTER_COMPONENT(GameManager);
