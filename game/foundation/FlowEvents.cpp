/*
 * Raising an event writes its trace line, invokes the listeners, then marks the lobby milestone,
 * matched by event address; the reset drops listeners and hook.
 */
#include "game/foundation/FlowEvents.h"

namespace {
StaticReset resetFlowEvents([] { FlowEvents::ResetStatics(); });
}

void FlowEvents::ResetStatics() {
    tester = false;
    soundManagerHook = nullptr;
    EV_GO_LOBBY_DONE.Clear();
    EV_PLAY_GAME.Clear();
    EV_ADD_BOOSTER.Clear();
    EV_BUY_STARTER_PACK.Clear();
}

void FlowEvents::Raise(Event<>& event, const char* name) {
    Trace::Emit(std::string("event ") + name);
    event.Invoke();
    if (&event == &EV_GO_LOBBY_DONE) Milestones::Reach("lobby");
}
