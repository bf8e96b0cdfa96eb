/*
 * Empties the flow hooks on a static reset, releasing whatever their callables captured.
 */
#include "game/flow/FlowHooks.h"

namespace {
StaticReset resetFlowHooks([] { FlowHooks::ResetStatics(); });
}

void FlowHooks::ResetStatics() {
    levelTimePlay = nullptr;
    tutorialInit = nullptr;
    setMergeSceneActive = nullptr;
    lobbyPlay = nullptr;
}
