#pragma once
// A random face texture per enemy, swapped for its matching "after" face when the enemy acts.
#include "engine/content/Registry.h"
#include "engine/render/Render.h"
#include "game/Common.h"

#include <vector>

class UnitFaceController : public Behaviour {
public:
    COMPONENT_TYPE(UnitFaceController)

    static constexpr const char* kBaseMap = "_BaseMap";

    std::vector<Ref<SkinnedMeshRenderer>> m_Renderers;
    std::vector<AssetRef<Texture>> faceTexs;
    std::vector<AssetRef<Texture>> faceAfterTexs; // index-matched to faceTexs
    MaterialPropertyBlock block;
    int indexFace = 0;

    void ChangeAfterFace();

    void Visit(Archive& a) override;

protected:
    void Start() override;

private:
    void Apply(Texture* texture);
};
