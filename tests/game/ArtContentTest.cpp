// The shipped art: every model builds, every texture's image is there at its size, and every mesh,
// material, sprite and texture that a scene or template names is found.
#include "EngineFixture.h"
#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/content/JsonFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>

namespace gametest {
namespace {

using namespace engine;
using Json = nlohmann::ordered_json;

// Checks the shipped content against itself: SetUp loads the catalogue from the source tree, and
// the tests walk its keys and load what they name. One test builds the models, one compares
// texture and sprite assets with their images, and one reads scene and template documents as raw
// JSON and looks up the names in their components. The last two share the texture check, so an
// image named by a component is held to the same rule as a catalogued one.
class ArtContent : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test walks a
        // half-loaded catalogue.
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }
    // Both conditions are needed because templates can also be JSON documents. The extension is
    // compared with its case, so "a.glb" matches and "a.GLB" does not.
    static bool IsModel(const CatalogEntry& e) {
        const std::string ext = std::filesystem::path(e.path).extension().string();
        return e.kind == ContentKind::Template && (ext == ".gltf" || ext == ".glb");
    }
    // The width and height in a PNG file's header, or (0, 0).
    static std::pair<int, int> PngSize(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        // A missing file or one shorter than 24 bytes fails the read, so the stream test comes
        // before the signature letters.
        if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
        // PNG stores these numbers with the high byte first: bytes 0, 0, 2, 0 give 2 << 8 = 512.
        // The width starts at offset 16 and the height at 20.
        auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
        return {be(16), be(20)};
    }
    // A failed ASSERT leaves only this helper, so the caller goes on to its next texture.
    static void ExpectTexture(const std::string& key, const std::string& where) {
        Texture* t = Assets::Load<Texture>(key);
        ASSERT_NE(t, nullptr) << where << " names texture " << key;
        ASSERT_FALSE(t->file.empty()) << key;
        const auto size = PngSize(Catalog::Root() / t->file);
        EXPECT_GT(size.first, 0) << key << ": " << t->file << " is not a PNG";
        // A texture whose width is 0 or less declares no size to compare; its image must still be
        // a PNG.
        if (t->width > 0) EXPECT_EQ(size, std::make_pair(t->width, t->height)) << key;
    }
};

TEST_F(ArtContent, EveryModelBuildsWithItsMesh) {
    int models = 0;
    for (const std::string& key : Catalog::Keys()) {
        const CatalogEntry* e = Catalog::Find(key);
        if (!IsModel(*e)) continue;
        ++models;
        ASSERT_NE(Templates::Prototype(key), nullptr) << key;
        // The sub-asset key depends on the model's name: "X Split" is looked up as "X
        // Split#mesh0.0 skin0", and plain "X" as "X#mesh0.0".
        const bool skinned = key.ends_with(" Split");
        Mesh* mesh = Assets::Load<Mesh>(key + "#mesh0.0" + (skinned ? " skin0" : ""));
        ASSERT_NE(mesh, nullptr) << key;
        EXPECT_GT(mesh->triangles.size(), 0u) << key;
        EXPECT_EQ(mesh->colors.size(), mesh->vertices.size()) << key << " has no palette colours";
        ASSERT_NE(Assets::Load<Material>(key + "#material0"), nullptr) << key;
    }
    // Without a lower bound the test would pass on a catalogue in which no entry counts as a
    // model.
    EXPECT_GE(models, 12 + 4) << "weapons and unit bodies";
}

TEST_F(ArtContent, EveryTextureHasItsImage) {
    for (const std::string& key : Catalog::Keys()) {
        const CatalogEntry* e = Catalog::Find(key);
        if (e->kind != ContentKind::Asset) continue;
        Json doc;
        ASSERT_TRUE(ReadJsonFile(e->file, doc, nullptr)) << key;
        if (doc.value("type", "") == "Texture") ExpectTexture(key, key);
        if (doc.value("type", "") == "Sprite") {
            Sprite* s = Assets::Load<Sprite>(key);
            ASSERT_NE(s, nullptr) << key;
            ASSERT_NE(s->texture.get(), nullptr) << key;
            EXPECT_LE(s->rect.width, s->texture->width) << key;
            EXPECT_LE(s->rect.height, s->texture->height) << key;
        }
    }
}

TEST_F(ArtContent, WhatDocumentsNameIsFound) {
    int named = 0;
    for (const std::string& key : Catalog::Keys()) {
        const CatalogEntry* e = Catalog::Find(key);
        if (e->kind == ContentKind::Asset || IsModel(*e)) continue;
        Json doc;
        ASSERT_TRUE(ReadJsonFile(e->file, doc, nullptr)) << key;
        for (const Json& o : doc["objects"]) {
            for (const Json& c : o["components"]) {
                // The two branches differ in value category, so the result is a temporary copy,
                // and binding it to the reference keeps it alive for the loop body.
                const Json& f = c.contains("fields") ? c["fields"] : Json::object();
                const std::string where = key + " / " + o.value("name", "") + " / " + c.value("type", "");
                // Accepts a single string or an array and skips elements that are not strings: "A"
                // yields one name, ["A", null, "B"] yields two. A missing field yields none. What
                // is found also adds to the total checked at the end.
                auto names = [&](const char* field) {
                    std::vector<std::string> out;
                    if (!f.contains(field)) return out;
                    const Json& v = f[field];
                    if (v.is_string()) out.push_back(v.get<std::string>());
                    if (v.is_array())
                        for (const Json& x : v)
                            if (x.is_string()) out.push_back(x.get<std::string>());
                    named += static_cast<int>(out.size());
                    return out;
                };
                // This field may hold a built-in mesh's name, so the asset lookup runs only when
                // that fails; sharedMesh below has to be an asset.
                for (const std::string& m : names("mesh"))
                    EXPECT_TRUE(Mesh::Builtin(m) || Assets::Load<Mesh>(m)) << where << " names mesh " << m;
                for (const std::string& m : names("sharedMesh"))
                    EXPECT_NE(Assets::Load<Mesh>(m), nullptr) << where << " names mesh " << m;
                for (const std::string& m : names("materials"))
                    EXPECT_NE(Assets::Load<Material>(m), nullptr) << where << " names material " << m;
                for (const std::string& s : names("sprite"))
                    EXPECT_NE(Assets::Load<Sprite>(s), nullptr) << where << " names sprite " << s;
                for (const char* field : {"faceTexs", "faceAfterTexs"})
                    for (const std::string& t : names(field))
                        ExpectTexture(t, where);
            }
        }
    }
    // Guards against an empty pass, for instance if the field names in the documents no longer
    // match those asked for here.
    EXPECT_GT(named, 0);
}

} // namespace
} // namespace gametest
