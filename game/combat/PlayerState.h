#pragma once
// What the auto-play controller is doing.
enum class PlayerState { Idle = 0, MovingToTarget = 1, WaitingForEnemy = 2, Combat = 3 };
