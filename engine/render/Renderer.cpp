/*
 * Keeps a renderer's material slots, the private copies put into them and its property block, and
 * marks the proxy dirty when one of these changes. A slot holds an asset or a copy; material() and
 * materials() go through InstanceOf, which swaps an asset for a copy owned by this renderer. A set
 * shared by all renderers records the live copies, and Visit consults it after reading to tell a
 * copy from an asset.
 */
#include "engine/render/Renderer.h"

#include "engine/content/Archive.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
// Material copies made by renderers, so a copied renderer takes its own copy rather than another's.
std::unordered_set<const Material*>& Instances() {
    // Holds plain addresses, so an entry must go before its material is freed; a later material at
    // the same address would otherwise pass for a copy.
    static std::unordered_set<const Material*> set;
    return set;
}
} // namespace

Renderer::~Renderer() {
    RenderWorld::RemoveMesh(proxy);
    // This body runs before the members are destroyed, so the addresses leave the set while the
    // copies still exist.
    for (auto& m : instances)
        Instances().erase(m.get());
}

bool Renderer::isVisible() const {
    return isEnabled && gameObject() && gameObject()->activeInHierarchy();
}

Material* Renderer::sharedMaterial() const {
    return slots.empty() ? nullptr : slots[0].get();
}

void Renderer::SetSharedMaterial(Material* m) {
    if (slots.empty()) slots.emplace_back();
    slots[0].Set(m);
    MarkProxyDirty();
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& s : slots)
        out.push_back(s.get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& list) {
    slots.assign(list.size(), {});
    for (std::size_t i = 0; i < list.size(); ++i)
        slots[i].Set(list[i]);
    MarkProxyDirty();
}

bool Renderer::OwnsMaterial(const Material* m) const {
    return m &&
           std::any_of(instances.begin(), instances.end(), [m](const auto& own) { return own.get() == m; });
}

Material* Renderer::InstanceOf(std::size_t index) {
    // Fills up to the index with empty slots: index 2 on an empty list gives three slots, and only
    // the last receives a material here.
    if (slots.size() <= index) slots.resize(index + 1);
    Material* current = slots[index].get();
    // Keeps the answer stable: a copy made earlier by this renderer is returned as it is, not
    // copied again.
    if (OwnsMaterial(current)) return current;
    std::unique_ptr<Material> copy;
    if (current) {
        copy = current->Clone();
    } else {
        copy = std::make_unique<Material>();
        copy->SetName("Default-Material (Instance)");
    }
    Material* raw = copy.get();
    Instances().insert(raw);
    instances.push_back(std::move(copy));
    slots[index].Set(raw);
    MarkProxyDirty();
    return raw;
}

Material* Renderer::material() {
    return InstanceOf(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < slots.size(); ++i)
        out.push_back(InstanceOf(i));
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& b) {
    block = b;
    hasBlock = true;
    MarkProxyDirty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (hasBlock)
        out = block;
    else
        out.Clear();
}

void Renderer::ClearPropertyBlock() {
    block.Clear();
    hasBlock = false;
    MarkProxyDirty();
}

Bounds Renderer::bounds() const {
    return Bounds(transform()->position(), Vector3::zero);
}

void Renderer::Visit(Archive& a) {
    a("enabled", isEnabled);
    a("sortingOrder", sortingOrder);
    a("sortingLayerName", sortingLayerName);
    a("sortingLayerID", sortingLayerID);
    a("shadowCastingMode", shadowCastingMode);
    a("receiveShadows", receiveShadows);
    // Catalogue keys from documents, and the live materials so that copies keep them.
    std::vector<AssetRef<Material>> keys;
    std::vector<Ref<Material>> live;
    for (const auto& s : slots) {
        keys.emplace_back(s.key());
        live.emplace_back(s.get());
    }
    a("materials", keys);
    a("materialAssets", live);
    if (!a.IsReading()) return;
    MarkProxyDirty();
    // The longer list decides: two keys and one live material give two slots, the first from the
    // live material unless it is null, the second by key.
    slots.assign(std::max(keys.size(), live.size()), {});
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Material* m = i < live.size() ? live[i].get() : nullptr;
        // Reading back a copy this renderer already owns leaves it in place, because InstanceOf
        // then returns early.
        if (m && Instances().count(m)) {
            slots[i].Set(m);
            InstanceOf(i); // another renderer's copy: take a copy of our own
        } else if (m) {
            slots[i].Set(m);
        } else if (i < keys.size()) {
            slots[i].SetKey(keys[i].key());
        }
    }
}

} // namespace engine
