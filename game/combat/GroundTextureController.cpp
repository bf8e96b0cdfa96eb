/*
 * Pieces agree on a texture through the static index: the first Start to find it negative draws,
 * and the others reuse the value. Each piece then sets its own tiling.
 */
#include "game/combat/GroundTextureController.h"

REGISTER_COMPONENT(GroundTextureController);

namespace {
StaticReset resetGroundTexture([] { GroundTextureController::ResetStatics(); });
}

void GroundTextureController::Visit(Archive& a) {
    a("textureList", textureList)("tilingMultiplier", tilingMultiplier);
}

void GroundTextureController::Awake() {
    _renderer = gameObject()->GetComponent<Renderer>();
}

void GroundTextureController::Start() {
    const int count = static_cast<int>(textureList.size());
    if (count > 0) {
        if (index < 0) index = Random::Range(0, count);
        // The texture goes on the shared material, while UpdateTiling writes to the renderer's own
        // copy; setting the texture first lets that copy carry it.
        Material* shared = _renderer ? _renderer->sharedMaterial() : nullptr;
        // A list too short for the level's choice keeps the material's own texture.
        if (shared && index < count) shared->mainTexture = textureList[static_cast<std::size_t>(index)];
    }
    UpdateTiling();
}

void GroundTextureController::UpdateTiling() {
    if (!_renderer) return;
    const Vector3 scale = transform()->localScale();
    // Tiling follows the x and z scale: a piece scaled 4 by 2 with a multiplier of 1 repeats the
    // texture 4 by 2 times.
    _renderer->material()->mainTextureScale =
        Vector2(scale.x * tilingMultiplier.x, scale.z * tilingMultiplier.y);
}

void GroundTextureController::OnDestroy() {
    // Lets the next level's first piece draw afresh.
    index = -1;
    // The renderer's own copy dies with the renderer.
}
