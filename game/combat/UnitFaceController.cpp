/*
 * Gives a unit a random face at start and later swaps it for the entry at the same index in a
 * second list. Both paths end in Apply, which sets the texture through a property block instead of
 * editing the material.
 */
#include "game/combat/UnitFaceController.h"

#include <fmt/format.h>

REGISTER_COMPONENT(UnitFaceController);

void UnitFaceController::Visit(Archive& a) {
    a("m_Renderers", m_Renderers)("faceTexs", faceTexs)("faceAfterTexs", faceAfterTexs)("indexFace",
                                                                                        indexFace);
}

void UnitFaceController::Start() {
    if (m_Renderers.empty() || faceTexs.empty()) return;
    indexFace = Random::Range(0, static_cast<int>(faceTexs.size()));
    Apply(faceTexs[static_cast<std::size_t>(indexFace)].get());
}

void UnitFaceController::ChangeAfterFace() {
    if (m_Renderers.empty() || faceAfterTexs.empty()) return;
    // The index was drawn from faceTexs, so a shorter faceAfterTexs may not reach it: face 4 with
    // 3 after faces is logged and the present face stays.
    if (indexFace < 0 || static_cast<std::size_t>(indexFace) >= faceAfterTexs.size()) {
        Log::Warning(
            fmt::format("UnitFaceController.ChangeAfterFace: {} has no after face {} ({} listed); skipped",
                        gameObject()->name(), indexFace, faceAfterTexs.size()));
        return;
    }
    Apply(faceAfterTexs[static_cast<std::size_t>(indexFace)].get());
}

void UnitFaceController::Apply(Texture* texture) {
    block = MaterialPropertyBlock();
    block.SetTexture(kBaseMap, texture);
    for (auto& r : m_Renderers)
        if (r) r->SetPropertyBlock(block);
}
