/*
 * Gives the phases of the game fixed integer values and pairs each one with its text name.
 */
#pragma once
#include "game/Common.h"

enum class GameState : int { Lobby = 0, Gameplay = 1, Win = 2, Lose = 3 };

template <> struct engine::EnumNames<GameState> {
    static constexpr std::pair<GameState, const char*> table[] = {
        {GameState::Lobby, "Lobby"}, {GameState::Gameplay, "Gameplay"}, {GameState::Win, "Win"}, {GameState::Lose, "Lose"}};
};
