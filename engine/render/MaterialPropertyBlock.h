/*
 * Stores named overrides in four maps, one per value type, with integers kept among the floats.
 * Setters insert or overwrite, getters fall back to a default without adding an entry, and the Has
 * methods tell an absent property from one set to that default. The maps are independent, so one
 * name can hold a float and a colour at once.
 */
#pragma once
// Per-renderer property overrides that leave the renderer's materials untouched.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <map>
#include <string>

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    // Shares storage with SetFloat, so the later call wins and HasFloat reports integers too.
    // Whole numbers beyond 16777216 may be rounded: 16777217 reads back as 16777216.
    void SetInt(const std::string& name, int value) { floats[name] = static_cast<float>(value); }
    void SetColor(const std::string& name, const Color& value) { colors[name] = value; }
    void SetVector(const std::string& name, const Vector4& value) { vectors[name] = value; }
    // Setting null still stores an entry: HasTexture is then true and isEmpty false, although
    // GetTexture returns null.
    void SetTexture(const std::string& name, Texture* value) { textures[name] = value; }

    // Absent properties read as 0, clear, zero and null.
    float GetFloat(const std::string& name) const { return Find(floats, name, 0.0f); }
    // Truncates toward zero, so a float set to 2.9 reads as 2.
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    Color GetColor(const std::string& name) const { return Find(colors, name, Color::clear); }
    Vector4 GetVector(const std::string& name) const { return Find(vectors, name, Vector4()); }
    Texture* GetTexture(const std::string& name) const {
        auto it = textures.find(name);
        return it == textures.end() ? nullptr : it->second.get();
    }

    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
    bool HasColor(const std::string& name) const { return colors.count(name) != 0; }
    bool HasVector(const std::string& name) const { return vectors.count(name) != 0; }
    bool HasTexture(const std::string& name) const { return textures.count(name) != 0; }
    bool HasProperty(const std::string& name) const {
        return HasFloat(name) || HasColor(name) || HasVector(name) || HasTexture(name);
    }
    bool isEmpty() const { return floats.empty() && colors.empty() && vectors.empty() && textures.empty(); }
    void Clear() {
        floats.clear();
        colors.clear();
        vectors.clear();
        textures.clear();
    }

private:
    template <class M, class V> static V Find(const M& map, const std::string& name, V fallback) {
        // Uses find because operator[] would insert missing names and cannot be called on a const
        // map.
        auto it = map.find(name);
        return it == map.end() ? fallback : it->second;
    }
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Ref<Texture>> textures;
};

} // namespace engine
