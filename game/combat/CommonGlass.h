#pragma once
// A glass pane that shatters when anything but another piece of glass touches it: a breaking sound,
// the pane and its upper frame gone, the broken pieces shown.
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class CommonGlass : public Behaviour {
public:
    COMPONENT_TYPE(CommonGlass)

    Ref<GameObject> brokenGlass;
    Ref<GameObject> upperFrame;
    Ref<Collider> glassCol;
    Ref<Renderer> glass;
    std::vector<AssetRef<AudioClip>> sounds;

    void Break();

    void Visit(Archive& a) override;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
