#pragma once
// What the game benchmarks share: a clean engine with its own data folder for a benchmark's lifetime,
// and enemies that keep acting on the player.
#include "BenchFolder.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "game/combat/CombatStrategy.h"
#include "game/combat/UnitCombat.h"
#include "game/combat/UnitController.h"

namespace bench {

struct Session {
    BenchFolder folder{Where::Memory};
    Session() {
        engine::Runtime::Install();
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(folder.path);
    }
    ~Session() {
        engine::Runtime::ReleaseDataFolder();
        engine::Engine::Reset();
    }
};

// Starts the enemy's first strategy on the player and restarts it each time it ends, while both live.
inline void KeepActing(UnitController* enemy, UnitController* player) {
    engine::Ref<UnitController> self = enemy, target = player;
    CombatStrategy* strategy = enemy->UnitCombat()->strategies.front().get();
    strategy->ExecuteAction(enemy, player, [self, target] {
        if (self && target) KeepActing(self.get(), target.get());
    });
}

} // namespace bench
