#pragma once
// Switches the outline look of a weapon's materials: the weapon is outlined while shown in the lobby.
#include "engine/content/Registry.h"
#include "engine/render/Render.h"
#include "game/Common.h"

#include <vector>

class OutlineController : public Behaviour {
public:
    COMPONENT_TYPE(OutlineController)
    static constexpr const char* kOutlineKeyword = "_OUTLINE_ON";

    std::vector<Ref<Renderer>> targetRenderer;
    std::vector<Ref<Material>> mat; // the renderers' own material copies, filled on first use

    void EnableOutline() { SetOutline(true); }
    void DisableOutline() { SetOutline(false); }

    void Visit(Archive& a) override { a("targetRenderer", targetRenderer); }

private:
    void SetOutline(bool on);
};
