#pragma once
// Level numbers to level scenes: levels 1..n in list order, then the loop entries replayed in turn.
#include "engine/content/Content.h"
#include "game/Common.h"

#include <optional>
#include <string>
#include <vector>

namespace Pellow {

enum class ELevelType : int { Normal = 0, Hard = 1, Tutorial = 2 };

struct LevelMetadata {
    std::string Address; // the scene's key
    ELevelType Type = ELevelType::Normal;

    LevelMetadata() = default;
    explicit LevelMetadata(std::string address) : Address(std::move(address)) {}

    void Visit(Archive& a) {
        a("Address", Address);
        a("Type", Type);
    }
};

class LevelDatabase : public DataAsset {
public:
    DATA_ASSET_TYPE(LevelDatabase)
    static constexpr const char* kKey = "LevelDatabase";

    std::string levelTest;             // when set, every level loads this scene
    std::vector<LevelMetadata> levels; // entry i is level i + 1
    std::vector<int> levelLoops;       // indexes into levels, replayed once the list is passed

    void Visit(Archive& a) override {
        a("levelTest", levelTest);
        a("levels", levels);
        a("levelLoops", levelLoops);
    }

    // The scene of `level` (below 1 counts as 1). Past the list without a usable loop entry, the last
    // level is answered and the fault logged. Empty only when there are no levels and no test scene.
    std::optional<LevelMetadata> GetLevel(int level) const;
};

} // namespace Pellow
