/*
 * Holds the project's one list of sorting layers and translates between ids, names and places. A
 * place is the index in the list, not the id, and lookups take the first match. SetLayers keeps an
 * entry with id 0 in the list, which DefaultValue relies on for its fallback.
 */
#include "engine/render/SortingLayer.h"

#include "engine/core/StaticReset.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<SortingLayer>& List() {
    static std::vector<SortingLayer> list{{"Default", 0}};
    return list;
}
const StaticReset resetLayers([] { List() = {{"Default", 0}}; });

int DefaultValue() {
    const auto& list = List();
    const auto it = std::find_if(list.begin(), list.end(), [](const SortingLayer& l) { return l.id == 0; });
    return static_cast<int>(it - list.begin());
}
} // namespace

const std::vector<SortingLayer>& SortingLayer::layers() {
    return List();
}

void SortingLayer::SetLayers(std::vector<SortingLayer> list) {
    // Tests the id, not the name: a list holding only id 5 becomes Default, then 5, at places 0
    // and 1.
    if (std::none_of(list.begin(), list.end(), [](const SortingLayer& l) { return l.id == 0; }))
        list.insert(list.begin(), SortingLayer{"Default", 0});
    List() = std::move(list);
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& list = List();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return DefaultValue();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const auto& list = List();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return DefaultValue();
}

int SortingLayer::NameToID(const std::string& name) {
    for (const SortingLayer& l : List())
        if (l.name == name) return l.id;
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (const SortingLayer& l : List())
        if (l.id == id) return l.name;
    return {};
}

bool SortingLayer::IsValid(int id) {
    const auto& list = List();
    return std::any_of(list.begin(), list.end(), [id](const SortingLayer& l) { return l.id == id; });
}

int SortingLayer::ValueOf(int id, const std::string& name) {
    // Id 0 is also the field's initial value, so the name decides then, as it does for an unknown
    // id. With Default and UI (id 3) listed, (0, "UI") and (9, "UI") both give 1.
    return id != 0 && IsValid(id) ? GetLayerValueFromID(id) : GetLayerValueFromName(name);
}

} // namespace engine
