#pragma once
// A floor piece that shows the level's texture: the first piece to start picks one at random from its
// list, every later piece of the level takes the same, and the texture keeps its size on pieces of any
// size. The choice is forgotten when a piece goes with its level.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class GroundTextureController : public Behaviour {
public:
    COMPONENT_TYPE(GroundTextureController)

    static inline int index = -1; // the texture chosen for the current level

    std::vector<AssetRef<Texture>> textureList;
    Vector2 tilingMultiplier = Vector2(1, 1);
    Ref<Renderer> _renderer;

    void UpdateTiling();

    void Visit(Archive& a) override;
    static void ResetStatics() { index = -1; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
