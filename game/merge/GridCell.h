#pragma once
// One cell of the merge board. Declared here with the members its neighbours read so far; the grid
// itself fills in the rest.
#include "game/Common.h"
#include "game/merge/BaseItemDataSO.h"

namespace Merge3D {

class GridCell : public Behaviour {
public:
    Ref<BaseItemDataSO> currentItemData; // the item's data; null on an empty cell
};

} // namespace Merge3D
