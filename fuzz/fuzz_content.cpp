// A content document read through the catalogue as a scene (loaded and run for two frames), as a
// template (instantiated) and as a data asset, the ways the game reads content/*.json.
#include "FuzzSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Scene.h"

namespace {
const char* kCatalog = R"({"Fuzz Scene": {"kind": "scene", "path": "input.json"},
 "Fuzz Template": {"kind": "template", "path": "input.json"},
 "Fuzz Asset": {"kind": "asset", "path": "input.json"}})";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    const fuzz::fs::path root = fuzz::DataDir() / "content";
    fuzz::fs::create_directories(root);
    fuzz::WriteBytes(root / "catalog.json", reinterpret_cast<const std::uint8_t*>(kCatalog), std::strlen(kCatalog));
    fuzz::WriteBytes(root / "input.json", data, size);
    if (!engine::Catalog::Load(root)) fuzz::Fail("the fuzz catalogue did not load");

    engine::Assets::LoadAsset("Fuzz Asset");
    engine::Instantiate("Fuzz Template");
    auto task = engine::SceneManager::LoadSceneAsync("Fuzz Scene");
    engine::Engine::Get().StepFrames(2, 1.0f / 60.0f);
    (void)task;
    engine::Engine::Reset();
    return 0;
}
