/*
 * Ties the UI to the engine's frame stages; a static flag makes every later Install call do
 * nothing, so no hook is added twice.
 */
#include "engine/ui/UiRuntime.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void UiRuntime::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine& e = Engine::Get();
    e.AddStageHook(FrameStage::Input, [] { EventSystem::ProcessFrame(); });
    e.AddStageHook(FrameStage::Render, [] { Canvas::ForceUpdateCanvases(); });
}

} // namespace engine
