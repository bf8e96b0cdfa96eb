#pragma once
// Each test starts from a clean engine: no objects, time zero, a manual clock, seed 1, static state reset,
// and its own data folder.
#include "TestSupport.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Install();
        engine::Engine::Reset();
        engine::Clock::SetManual(engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        engine::Clock::SetFixedOffset(engine::TimeSpan(0, 0, 0));
        engine::Runtime::UseDataFolder(dataDir.Path());
    }
    void TearDown() override {
        engine::Runtime::ReleaseDataFolder();
        engine::Engine::Reset();
        engine::Clock::Reset();
    }
    // Runs frames of 1/60 s.
    void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::Get().StepFrames(n, dt); }
    void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Get().Step(dt); }

    testsupport::TempDir dataDir;
};
