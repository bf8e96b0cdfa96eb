/*
 * Connects the engine's modules to the frame loop, manages which folder the preference stores use,
 * and starts the first scene. Install hands the Engine singleton small captureless callbacks per
 * frame stage, plus pause and quit hooks, so the modules are driven from the loop and not from
 * here. The data folder calls act on static state shared by the whole process. BootFirstScene
 * checks the catalogue and the scene's file before it requests a load.
 */
#include "engine/Runtime.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioDevice.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/content/Document.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRuntime.h"

#include <filesystem>

namespace engine {

void Runtime::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine& e = Engine::Get();
    e.AddStageHook(FrameStage::Input, [] { Input::Update(); });
    UiRuntime::Install();
    e.AddStageHook(FrameStage::FixedStep, [] { Physics::Simulate(static_cast<float>(Time::fixedDeltaTime)); });
    // Order matters among hooks of one stage: tweens run first, then animation, which therefore
    // overwrites a tweened value it also animates.
    e.AddStageHook(FrameStage::Tweens, [] { Tweens::Update(); });
    e.AddStageHook(FrameStage::Tweens, [] { AnimationSystem::Update(); });
    e.AddStageHook(FrameStage::Tweens, [] { NavMeshAgent::UpdateAll(); });
    e.AddStageHook(FrameStage::Tweens, [] {
        ParticleSystem::UpdateAll();
        TrailRenderer::UpdateAll();
    });
    Documents::InstallSceneBuilder();
    e.AddStageHook(FrameStage::AsyncLoads, [] { Assets::CompletePending(); });
    NavMesh::InstallSceneHooks();
    // Added after CompletePending, so it sees the loads finished in this frame.
    e.AddStageHook(FrameStage::AsyncLoads, [] { NavMesh::AfterLoads(); });
    for (const std::string& name : ComponentRegistry::Duplicates())
        Log::Error("component type " + name + " is registered twice; documents get the first");
    for (const std::string& name : DataAssetRegistry::Duplicates())
        Log::Error("data asset type " + name + " is registered twice; documents get the first");
    // Unscaled time keeps this tick advancing while game time is slowed or stopped.
    e.AddStageHook(FrameStage::EndOfFrame, [] { PlayerPrefs::Tick(Time::unscaledTimeAsDouble); });
    e.AddStageHook(FrameStage::EndOfFrame, [] { AudioDevice::Update(); });
    e.AddPauseHook([](bool paused) { AudioDevice::SetApplicationPaused(paused); });
    e.AddPauseHook([](bool paused) {
        // Resuming needs no work here. The writer is flushed after both stores, so anything they
        // hand to it is covered.
        if (paused) {
            PlayerPrefs::OnPause();
            SecurePrefs::Flush();
            DurableWriter::Flush();
        }
    });
    e.AddQuitHook([] {
        PlayerPrefs::OnQuit();
        SecurePrefs::Flush();
        DurableWriter::Flush();
    });
    e.AddQuitHook([] { AudioDevice::Stop(); });
}

void Runtime::UseDataFolder(const std::filesystem::path& folder) {
    DataFolder::Set(folder);
    // Dropping the old contents before opening keeps values of a previous folder out of the new
    // one.
    PlayerPrefs::ResetForTests();
    SecurePrefs::ResetForTests();
    PlayerPrefs::Open(folder);
    SecurePrefs::Open(folder);
}

void Runtime::ReleaseDataFolder() {
    PlayerPrefs::ResetForTests();
    SecurePrefs::ResetForTests();
    DataFolder::Reset();
}

bool Runtime::BootFirstScene(std::string* error, const std::string& scene) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    std::string why;
    if (!Catalog::EnsureLoaded(&why)) return fail("no content catalogue: " + why);
    const CatalogEntry* boot = Catalog::Find(scene);
    // A key that exists but names another kind of content is refused just like an unknown one.
    if (!boot || boot->kind != ContentKind::Scene)
        return fail("the content catalogue " + Catalog::File().string() + " has no scene \"" + scene + "\"");
    // With an error code the check doesn't throw; an unreadable path counts as missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(boot->file, ec))
        return fail("the first scene \"" + scene + "\" is missing: " + boot->file.string());
    SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
    // True means the load was requested, not that the scene is ready.
    return true;
}

} // namespace engine
