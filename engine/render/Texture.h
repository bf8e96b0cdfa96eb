#pragma once
// An image in content (a PNG named by its document), known by its size until a renderer draws it.
#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Registry.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture : public DataAsset {
public:
    DATA_ASSET_TYPE(Texture)
    int width = 0;
    int height = 0;
    std::string file; // image file relative to the content root; empty for a plain colour

    void Visit(Archive& a) override;
};

// A rectangle of a texture, drawn by images and sprite renderers.
class Sprite : public DataAsset {
public:
    DATA_ASSET_TYPE(Sprite)
    AssetRef<Texture> texture;
    Rect rect;                       // in texture pixels
    Vector2 pivot = Vector2(0.5f, 0.5f); // normalised
    float pixelsPerUnit = 100;
    Vector4 border; // nine-patch insets in texture pixels: left, bottom, right, top

    void Visit(Archive& a) override;
    // The sprite's rectangle in its own space, in world units around the pivot (z extent 0).
    Bounds bounds() const;
};

// Colour, texture, named float and colour properties and shader keywords. A material asset is shared;
// renderers hand out their own copy through Instance() when one of them changes it.
class Material : public DataAsset {
public:
    DATA_ASSET_TYPE(Material)
    std::string shader = "Standard";
    Color color = Color::white;
    AssetRef<Texture> mainTexture;
    Vector2 mainTextureScale = Vector2(1, 1); // tiling of the main texture
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::vector<std::string> keywords;

    void Visit(Archive& a) override;

    bool HasProperty(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value);
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;

    // A new material with the same values, owned by whoever asked for it.
    std::unique_ptr<Material> Clone() const;
};

} // namespace engine
