#pragma once
// A gameplay screen manager on a bare canvas, with its scene and dialog canvases at the reference size,
// for the popups' own tests.
#include "engine/ui/Ui.h"
#include "game/flow/UIGamePlayManager.h"

namespace flowtest {

inline UIGamePlayManager* AddScreenManager(engine::Canvas* canvas) {
    auto* manager = canvas->gameObject()->AddComponent<UIGamePlayManager>();
    auto layer = [canvas](const char* name) {
        auto* rt = engine::GetRectTransform(engine::CreateUIObject(name, canvas->transform()));
        rt->SetSizeDelta({1080, 1920});
        return rt;
    };
    manager->canvasScene = layer("Scene");
    manager->canvasDialog = layer("Dialog");
    return manager;
}

} // namespace flowtest
