#pragma once
// Game code is written against the engine's names.
#include "engine/Engine.h"

using namespace engine;
