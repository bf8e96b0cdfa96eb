/*
 * Gives textures, sprites and materials their archive fields, sizes sprites in world units and
 * implements material properties. A material keeps its main colour in a field of its own and other
 * named values in maps, so the colour accessors first sort out which of the two a name means.
 */
#include "engine/render/Texture.h"

#include "engine/content/Archive.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

REGISTER_DATA_ASSET(Texture);
REGISTER_DATA_ASSET(Sprite);
REGISTER_DATA_ASSET(Material);

void Texture::Visit(Archive& a) {
    a("width", width);
    a("height", height);
    a("file", file);
}

void Sprite::Visit(Archive& a) {
    a("texture", texture);
    a("rect", rect);
    a("pivot", pivot);
    a("pixelsPerUnit", pixelsPerUnit);
    a("border", border);
}

void Material::Visit(Archive& a) {
    a("shader", shader);
    a("color", color);
    a("mainTexture", mainTexture);
    a("mainTextureScale", mainTextureScale);
    a("floats", floats);
    a("colors", colors);
    a("keywords", keywords);
}

Bounds Sprite::bounds() const {
    if (pixelsPerUnit <= 0) return Bounds();
    // A 200 by 100 pixel rect at 100 pixels per unit is 2 by 1 units. With pivot (0.5, 0) the
    // centre is (0, 0.5), so the sprite stands on its pivot.
    const Vector2 size = rect.size() / pixelsPerUnit;
    const Vector2 center = Vector2::Scale(Vector2(0.5f, 0.5f) - pivot, size);
    return Bounds(Vector3(center), Vector3(size.x, size.y, 0));
}

bool Material::HasProperty(const std::string& name) const {
    return name == "_Color" || name == "_BaseColor" || floats.count(name) || colors.count(name);
}

float Material::GetFloat(const std::string& name) const {
    // Looks up without inserting, so asking for a missing float does not make HasProperty true
    // afterwards.
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats[name] = value; }

Color Material::GetColor(const std::string& name) const {
    // Both names stand for the same field, so setting one changes what the other answers; an entry
    // under either name in the map is not consulted.
    if (name == "_Color" || name == "_BaseColor") return color;
    auto it = colors.find(name);
    return it == colors.end() ? Color::clear : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (name == "_Color" || name == "_BaseColor")
        color = value;
    else
        colors[name] = value;
}

void Material::EnableKeyword(const std::string& keyword) {
    // Adds a keyword once, however often it is enabled.
    if (!IsKeywordEnabled(keyword)) keywords.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword) { std::erase(keywords, keyword); }

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// Copies field by field, so a new material field has to be added here as well as in Visit, or
// renderers' copies lose it.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>();
    m->SetName(name() + " (Instance)");
    m->shader = shader;
    m->color = color;
    m->mainTexture = mainTexture;
    m->mainTextureScale = mainTextureScale;
    m->floats = floats;
    m->colors = colors;
    m->keywords = keywords;
    return m;
}

} // namespace engine
