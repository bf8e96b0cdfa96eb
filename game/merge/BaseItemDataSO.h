#pragma once
// What an item of the merge grid is: its identity, board visual, merge level and icon.
#include "engine/content/Content.h"
#include "engine/render/Texture.h"
#include "game/Common.h"

#include <string>

namespace Merge3D {

// Abstract: only its derived item kinds are made.
class BaseItemDataSO : public DataAsset {
public:
    std::string itemID;          // two items merge only when their ids are equal
    AssetRef<GameObject> prefab; // the visual on the board
    int level = 0;               // merge level; 1 is the first weapon
    AssetRef<Sprite> icon;

    void Visit(Archive& a) override {
        a("itemID", itemID);
        a("prefab", prefab);
        a("level", level);
        a("icon", icon);
    }

protected:
    BaseItemDataSO() = default;
};

} // namespace Merge3D
