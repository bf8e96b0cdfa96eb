#pragma once
// The encounter loop's state.
enum class CombatState : int { Idle = 0, Moving = 1, Engaging = 2 };
