#pragma once
#include "engine/content/Registry.h"
#include "engine/render/Render.h"
#include "game/Common.h"

// Starts a weapon's swing trail when it becomes active and lets it fade when it becomes inactive.
class TrailController : public Behaviour {
public:
    COMPONENT_TYPE(TrailController)

    Ref<engine::TrailRenderer> trail;

    // Points cleared, emitting and drawn.
    void Restart();
    // Stops emitting; the points left die out.
    void FadeOut();
    bool IsFading() const { return trail && !trail->emitting; }

    void Visit(Archive& a) override { a("trail", trail); }

protected:
    void OnEnable() override { Restart(); }
    void OnDisable() override {
        if (!IsFading()) FadeOut();
    }
};
