#pragma once
// The sorting layers of the project, in draw order: a renderer on a later layer draws over one on an
// earlier layer, whatever their orders in layer. "Default" (id 0) is always there.
#include <string>
#include <vector>

namespace engine {

struct SortingLayer {
    std::string name;
    int id = 0;

    // "Default" alone until SetLayers; a list without "Default" gets it first.
    static const std::vector<SortingLayer>& layers();
    static void SetLayers(std::vector<SortingLayer> list);

    // The layer's place in the draw order; an unknown layer counts as Default.
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(const std::string& name);
    static int NameToID(const std::string& name); // 0 when unknown
    static std::string IDToName(int id);          // empty when unknown
    static bool IsValid(int id);

    // A renderer's or sorting group's place: its id when that names a layer other than Default, else its
    // name.
    static int ValueOf(int id, const std::string& name);
};

} // namespace engine
