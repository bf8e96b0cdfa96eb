#pragma once
// A sprite (or a plain colour) drawn in the rect, whole, sliced, tiled or partly filled.
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    COMPONENT_TYPE(Image)

    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    Sprite* sprite() const;
    void SetSprite(Sprite* s);
    void SetSprite(const AssetRef<Sprite>& s);
    const AssetRef<Sprite>& spriteAsset() const { return spriteRef; }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float fillAmount() const { return fill; }
    void SetFillAmount(float value) { fill = Mathf::Clamp01(value); }
    float alphaHitTestMinimumThreshold = 0;

    // The sprite's size in canvas units (pixels over pixelsPerUnit times the canvas' reference).
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Visit(Archive& a) override;

private:
    AssetRef<Sprite> spriteRef;
    Ref<Sprite> spriteSet; // one given at run time, which may have no catalogue key
    float fill = 1;
};

} // namespace engine
