/*
 * Gathers the target renderers' materials on the first switch, then turns the outline shader
 * keyword on or off on each one that still exists.
 */
#include "game/combat/OutlineController.h"

REGISTER_COMPONENT(OutlineController);

void OutlineController::SetOutline(bool on) {
    if (mat.empty())
        for (auto& renderer : targetRenderer)
            if (renderer)
                for (Material* m : renderer->materials())
                    mat.emplace_back(m);
    for (auto& m : mat) {
        if (!m) continue;
        if (on)
            m->EnableKeyword(kOutlineKeyword);
        else
            m->DisableKeyword(kOutlineKeyword);
    }
}
