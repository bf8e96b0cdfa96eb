#pragma once
// Something a canvas draws: a colour, a material, and whether the pointer can hit it. Enabled graphics
// are what the event system raycasts.
#include "engine/content/AssetRef.h"
#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace engine {

class Canvas;

class Graphic : public UiBehaviour {
public:
    const Color& color() const { return graphicColor; }
    virtual void SetColor(const Color& c) { graphicColor = c; }
    bool raycastTarget = true;
    // A material asset; null draws with the default UI material.
    Material* material() const { return materialRef.get(); }
    void SetMaterial(const AssetRef<Material>& m) { materialRef = m; }
    const AssetRef<Material>& materialAsset() const { return materialRef; }

    // The nearest enabled canvas above (or on) the object; null when it is under none.
    Canvas* canvas() const;
    // The colour a selectable's transition lays over the graphic (white when none).
    const Color& tintColor() const { return tint; }
    void SetTintColor(const Color& c) { tint = c; }
    // Tweens the tint (see UiTweens for colour and alpha of the graphic itself).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Layout sizes of the content (Image: its sprite; Text: its text); -1 when it has none.
    virtual float preferredWidth() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    void SetNativeSize();

    void Visit(Archive& a) override;

    // Enabled graphics, unordered (the raycast sorts its hits).
    static const std::vector<Graphic*>& EnabledGraphics();
    ~Graphic() override;

    // The cached rect of the graphic's object (null when it has a plain Transform).
    RectTransform* CachedRect() const {
        Transform* t = transform();
        if (t != rectFor) {
            rectFor = t;
            rect = dynamic_cast<RectTransform*>(t);
        }
        return rect;
    }

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;

    Color graphicColor = Color::white;
    Color tint = Color::white;
    AssetRef<Material> materialRef;

private:
    void Unlist();
    int listIndex = -1;
    Tween tintTween;
    mutable Transform* rectFor = nullptr;
    mutable RectTransform* rect = nullptr;
};

} // namespace engine
