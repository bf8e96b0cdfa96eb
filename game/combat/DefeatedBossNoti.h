#pragma once
// The notice shown when a boss level is won: the level at which the next finisher unlocks.
#include "game/flow/FlowHooks.h"

class DefeatedBossNoti : public BossDefeatedPanel {
public:
    COMPONENT_TYPE(DefeatedBossNoti)

    Ref<Text> content;

    void Open() override;
    void Close() override;
    // The next multiple of 4 after `level`.
    static int NextFinisherLevel(int level) { return level / 4 * 4 + 4; }

    void Visit(Archive& a) override { a("content", content); }
};
