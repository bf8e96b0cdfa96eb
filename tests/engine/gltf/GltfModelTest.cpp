// glTF models as templates: hierarchy, skin, colours and material read into the engine's frame, the same
// from .gltf and .glb, and broken files logged as null.
#include "engine/content/ContentTestSupport.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace contenttest {
namespace {

using Json = nlohmann::ordered_json;

void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol) << got.ToString() << " vs " << want.ToString();
    EXPECT_NEAR(got.y, want.y, tol) << got.ToString() << " vs " << want.ToString();
    EXPECT_NEAR(got.z, want.z, tol) << got.ToString() << " vs " << want.ToString();
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits. A last group of one or two
// bytes is filled up with zero bits and padded with '=': the single byte 0xFF gives n = 0xFF0000,
// digits 63 and 48, hence "/w==". Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte comes before the shift: where char is signed, a byte of 128
        // or more would otherwise widen to a negative number and fill the upper bits of n.
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A buffer of typed arrays, each a buffer view and an accessor.
struct BufferBuilder {
    std::string bytes;
    Json views = Json::array();
    Json accessors = Json::array();

    // Appends the values and answers the index of their new accessor, the number by which
    // attributes, indices and skins refer to the data. Each call pushes one view and one accessor,
    // so the two lists stay in step. T must have the size that componentType states, because the
    // bytes are copied as they lie in memory.
    template <class T>
    int Add(const std::vector<T>& values, int componentType, const char* type, bool normalized = false) {
        // glTF wants an accessor's offset to be a multiple of its component size, and 4 covers the
        // types used here. In ModelJson the three 16-bit indices end at byte 174, so two zero
        // bytes follow and the matrices start at 176.
        while (bytes.size() % 4)
            bytes.push_back('\0');
        const std::size_t offset = bytes.size();
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        // Numbers per element, with 16 for MAT4 and for any other name not listed. It turns the
        // flat value count into an element count: 12 colour bytes as VEC4 are 3 vertices.
        const int components = std::string(type) == "SCALAR" ? 1
                               : std::string(type) == "VEC2" ? 2
                               : std::string(type) == "VEC3" ? 3
                               : std::string(type) == "VEC4" ? 4
                                                             : 16;
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        Json a = {{"bufferView", views.size() - 1},
                  {"componentType", componentType},
                  {"count", values.size() / static_cast<std::size_t>(components)},
                  {"type", type}};
        if (normalized) a["normalized"] = true;
        if (std::string(type) == "VEC3" && componentType == 5126) { // positions need their bounds
            a["min"] = {-10, -10, -10};
            a["max"] = {10, 10, 10};
        }
        accessors.push_back(a);
        return static_cast<int>(accessors.size()) - 1;
    }
};

constexpr int kFloat = 5126, kUByte = 5121, kUShort = 5123;

// glTF's R_y(90 degrees): +z turns to +x.
const float kTurnY[4] = {0, 0.70710678f, 0, 0.70710678f};

// One skinned triangle facing glTF's +Z, counter-clockwise from the front; joints [Spine, Hips] (not node
// order); a node turned a quarter about Y and one placed by a matrix; a camera and a second UV set.
Json ModelJson(std::string& bin) {
    // The Add calls number the accessors in order, from 0 for positions to 6 for indices and 7 for
    // the bind matrices. WithIndexPastTheEnd reaches accessor 6 by number, so a call added or
    // moved before the indices must be matched there.
    BufferBuilder b;
    const int positions = b.Add<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, kFloat, "VEC3");
    const int normals = b.Add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3");
    const int uvs = b.Add<float>({0, 0, 1, 0, 0, 0.25f}, kFloat, "VEC2");
    // Normalised bytes stand for value / 255, so green 128 reads as about 0.502 and the last
    // alpha, 51, as 0.2.
    const int colors =
        b.Add<std::uint8_t>({255, 128, 0, 255, 0, 255, 0, 255, 0, 0, 255, 51}, kUByte, "VEC4", true);
    // These are positions in the skin's joint list [2, 1], not node numbers: 0 is Spine and 1 is
    // Hips. Vertex 0 follows both, vertex 1 Hips alone and vertex 2 Spine alone.
    const int joints = b.Add<std::uint8_t>({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, kUByte, "VEC4");
    const int weights = b.Add<float>({0.75f, 0.25f, 0, 0, 1, 0, 0, 0, 0.5f, 0, 0, 0}, kFloat, "VEC4");
    const int indices = b.Add<std::uint16_t>({0, 1, 2}, kUShort, "SCALAR");
    // Spine's: a translation; Hips': R_y(90) with a translation.
    const int ibms = b.Add<float>({1, 0, 0,  0, 0, 1, 0, 0, 0, 0, 1, 0, 2,    -1.5f, 0.25f, 1,
                                   0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0.5f, -1,    3,     1},
                                  kFloat, "MAT4");
    // Hands the bytes back separately and leaves "buffers" out of the JSON, because the two
    // containers fill it differently: GltfText with a data URI, GlbBytes with a length alone.
    bin = b.bytes;
    Json j = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0, 1, 3}}}}},
        {"nodes",
         {{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
          {{"name", "Hips"}, {"translation", {0, 1, 0}}, {"children", {2}}},
          {{"name", "Spine"},
           {"translation", {1, 0.5, -2}},
           {"rotation", {kTurnY[0], kTurnY[1], kTurnY[2], kTurnY[3]}}},
          {{"name", "Prop"}, {"camera", 0}, {"matrix", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1}}}}},
        {"meshes",
         {{{"primitives",
            {{{"attributes",
               {{"POSITION", positions},
                {"NORMAL", normals},
                {"TEXCOORD_0", uvs},
                {"TEXCOORD_1", uvs},
                {"COLOR_0", colors},
                {"JOINTS_0", joints},
                {"WEIGHTS_0", weights}}},
              {"indices", indices},
              {"material", 0}}}}}}},
        {"skins", {{{"joints", {2, 1}}, {"skeleton", 1}, {"inverseBindMatrices", ibms}}}},
        {"materials",
         {{{"name", "Skin"},
           {"pbrMetallicRoughness",
            {{"baseColorFactor", {1, 0.5, 0.25, 0.5}}, {"baseColorTexture", {{"index", 0}}}}},
           {"emissiveFactor", {0.1, 0.2, 0.3}},
           {"alphaMode", "BLEND"}}}},
        {"textures", {{{"source", 0}}}},
        {"images", {{{"uri", "tex/skin%20a.png"}}}},
        {"cameras", {{{"type", "perspective"}, {"perspective", {{"yfov", 1.0}, {"znear", 0.1}}}}}},
        {"bufferViews", b.views},
        {"accessors", b.accessors},
    };
    return j;
}

std::string GltfText() {
    std::string bin;
    Json j = ModelJson(bin);
    j["buffers"] = {
        {{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
    return j.dump();
}

// Builds the binary container: a 12-byte header, then a JSON chunk and a binary chunk, each led by
// 8 bytes of length and type.
std::string GlbBytes() {
    std::string bin;
    Json j = ModelJson(bin);
    j["buffers"] = {{{"byteLength", bin.size()}}};
    std::string json = j.dump();
    // Chunks must end on 4-byte boundaries, with spaces after JSON and zeros after binary data.
    // Both are padded before any length is written, since the header's total and the chunk lengths
    // count the padding.
    while (json.size() % 4)
        json.push_back(' ');
    while (bin.size() % 4)
        bin.push_back('\0');
    std::string out;
    // Copies the integer's bytes in the host's order; GLB stores little-endian numbers, so the
    // result fits a little-endian host.
    auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(0x46546C67); // "glTF"
    u32(2);
    u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    u32(static_cast<std::uint32_t>(json.size()));
    u32(0x4E4F534A); // "JSON"
    out += json;
    u32(static_cast<std::uint32_t>(bin.size()));
    u32(0x004E4942); // "BIN"
    out += bin;
    return out;
}

// A plain mesh of three primitives: triangles indexed by bytes with float RGB colours, triangles indexed by
// 32-bit ints with normalised 16-bit RGBA colours and no material, and lines.
std::string PropsText() {
    BufferBuilder b;
    const int positions = b.Add<float>({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, kFloat, "VEC3");
    const int rgb = b.Add<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, kFloat, "VEC3");
    // Full scale is 65535, so vertex 1 reads as opaque green (0, 1, 0, 1) and vertex 3 as (0, 0,
    // 0, 0).
    const int rgba = b.Add<std::uint16_t>(
        {65535, 0, 0, 0, 0, 65535, 0, 65535, 0, 0, 65535, 65535, 0, 0, 0, 0}, kUShort, "VEC4", true);
    const int bytes = b.Add<std::uint8_t>({0, 1, 2, 1, 3, 2}, kUByte, "SCALAR");
    const int ints = b.Add<std::uint32_t>({2, 1, 0}, 5125, "SCALAR");
    Json j = {{"asset", {{"version", "2.0"}}},
              {"scenes", {{{"nodes", {0}}}}},
              {"nodes", {{{"name", "Crate"}, {"mesh", 0}}}},
              {"meshes",
               {{{"primitives",
                  {{{"attributes", {{"POSITION", positions}, {"COLOR_0", rgb}}},
                    {"indices", bytes},
                    {"material", 0}},
                   {{"attributes", {{"POSITION", positions}, {"COLOR_0", rgba}}}, {"indices", ints}},
                   {{"attributes", {{"POSITION", positions}}}, {"mode", 1}}}}}}},
              {"materials", {{{"name", "Wood"}}}},
              {"bufferViews", b.views},
              {"accessors", b.accessors},
              {"buffers",
               {{{"byteLength", b.bytes.size()},
                 {"uri", "data:application/octet-stream;base64," + Base64(b.bytes)}}}}};
    return j.dump();
}

class GltfModelTest : public ScratchContentTest {
protected:
    void SetUp() override {
        ScratchContentTest::SetUp();
        Write("models/hero.gltf", GltfText());
        Write("models/hero.glb", GlbBytes());
        Write("props.gltf", PropsText());
        // The "Broken" entry points at a file that SetUp does not write: GltfBroken writes it for
        // each case, or leaves it missing.
        UseCatalog(R"({"Hero": {"kind": "template", "path": "models/hero.gltf"},
                       "Hero Binary": {"kind": "template", "path": "models/hero.glb"},
                       "Props": {"kind": "template", "path": "props.gltf"},
                       "Broken": {"kind": "template", "path": "models/broken.gltf"}})");
    }
};

// The parameter is a catalogue name, so one test body holds both containers to the same result.
class GltfFormats : public GltfModelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GltfFormats, LoadsHierarchySkinColoursAndMaterial) {
    LogCapture log;
    GameObject* copy = Instantiate(GetParam());
    ASSERT_NE(copy, nullptr);
    // The copy is named after the file's stem, not the catalogue name: "Hero Binary" gives
    // hero(Clone) too.
    EXPECT_EQ(copy->name(), "hero(Clone)");
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
    Transform* body = copy->transform()->Find("Body");
    Transform* hips = copy->transform()->Find("Hips");
    Transform* spine = copy->transform()->Find("Hips/Spine");
    ASSERT_TRUE(body && hips && spine && copy->transform()->Find("Prop"));
    EXPECT_EQ(copy->transform()->childCount(), 3);

    auto* skinned = body->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    ASSERT_EQ(skinned->bones.size(), 2u); // joint order, bound to the copy's own objects
    EXPECT_EQ(skinned->bones[0].get(), spine);
    EXPECT_EQ(skinned->bones[1].get(), hips);
    EXPECT_EQ(skinned->rootBone.get(), hips);

    const Mesh* mesh = skinned->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 3);
    ASSERT_EQ(mesh->colors.size(), 3u);
    EXPECT_FLOAT_EQ(mesh->colors[0].g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(mesh->colors[2].a, 0.2f);
    ASSERT_EQ(mesh->boneWeights.size(), 3u);
    EXPECT_EQ(mesh->boneWeights[0].boneIndex[1], 1);
    EXPECT_FLOAT_EQ(mesh->boneWeights[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(mesh->boneWeights[2].weight[0], 1.0f); // weights are brought to a sum of 1
    ASSERT_EQ(mesh->uv.size(), 3u);
    EXPECT_FLOAT_EQ(mesh->uv[2].y, 0.75f); // v runs up from the image's bottom

    // A bind pose maps engine points as the glTF matrix maps the mirrored points.
    ASSERT_EQ(mesh->bindposes.size(), 2u);
    auto mirror = [](Vector3 v) { return Vector3(-v.x, v.y, v.z); };
    // Three different non-zero components make a swapped or wrongly signed axis visible.
    const Vector3 p(0.3f, -0.7f, 1.1f);
    // The file's translation is (2, -1.5, 0.25). The mirrored point (-0.3, -0.7, 1.1) must land on
    // (-2.3, -2.2, 1.35), the mirror of p plus that translation.
    ExpectNear(mesh->bindposes[0].MultiplyPoint3x4(mirror(p)), mirror(p + Vector3(2, -1.5f, 0.25f)));
    // For p this gives (1.6, -1.7, 2.7), mirrored to (-1.6, -1.7, 2.7).
    const Vector3 turned(p.z + 0.5f, p.y - 1, -p.x + 3); // glTF's R_y(90) p + (0.5, -1, 3)
    ExpectNear(mesh->bindposes[1].MultiplyPoint3x4(mirror(p)), mirror(turned));

    const Material* material = skinned->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetColor("_BaseColor"), Color(1, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(material->GetColor("_EmissionColor"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(material->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"));
    EXPECT_EQ(material->GetFloat("_Surface"), 1);
    ASSERT_NE(material->mainTexture.get(), nullptr);
    // The URI's %20 is decoded to a space and the path is taken relative to the model's own
    // folder. This fixture writes no such image, so the path is what is checked, not pixels.
    EXPECT_EQ(material->mainTexture->file, "models/tex/skin a.png");

    // The unsupported parts are named once, with the file.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // One warning carries both parts. "hero.gl" is the common beginning of hero.gltf and hero.glb,
    // so the check fits either parameter.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "hero.gl"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cameras"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "extra UV sets"));

    // The model is read once: a second copy shares the mesh and logs nothing more.
    GameObject* second = Instantiate(GetParam());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(
        second->transform()->Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMesh(),
        mesh);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, GltfFormats, ::testing::Values("Hero", "Hero Binary"));

TEST_F(GltfModelTest, TrianglesAndNodesComeOutInTheEngineFrame) {
    GameObject* copy = Instantiate("Hero");
    ASSERT_NE(copy, nullptr);
    const Mesh* mesh =
        copy->transform()->Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    // glTF's +X is the asset's left: the engine's -x. The front (+z in both) stays the front.
    ASSERT_EQ(mesh->vertexCount(), 3);
    // The loader negates x, so the second vertex, (1, 0, 0) in the file, ends at (-1, 0, 0);
    // points with x = 0 and normals along z are unchanged.
    ExpectNear(mesh->vertices[1], Vector3(-1, 0, 0));
    ExpectNear(mesh->vertices[2], Vector3(0, 1, 0));
    ExpectNear(mesh->normals[0], Vector3(0, 0, 1));
    // Clockwise seen from the front in the engine's left-handed frame: Cross(b - a, c - a) is the normal.
    ASSERT_EQ(mesh->triangles.size(), 3u);
    // Mirroring one axis flips the winding, so the loader has to reverse each triangle. The order
    // 0, 2, 1 gives edges (0, 1, 0) and (-1, 0, 0), whose cross product is (0, 0, 1); the file's
    // order 0, 1, 2 would give (0, 0, -1). Going through the indices lets the triangle start at
    // any corner.
    const Vector3 a = mesh->vertices[static_cast<std::size_t>(mesh->triangles[0])];
    const Vector3 b = mesh->vertices[static_cast<std::size_t>(mesh->triangles[1])];
    const Vector3 c = mesh->vertices[static_cast<std::size_t>(mesh->triangles[2])];
    ExpectNear(Vector3::Cross(b - a, c - a).normalized(), Vector3(0, 0, 1));
    // The same check on the engine's own quad, which faces -z.
    const Mesh* quad = Mesh::Builtin("Quad");
    const Vector3 qa = quad->vertices[static_cast<std::size_t>(quad->triangles[0])];
    const Vector3 qb = quad->vertices[static_cast<std::size_t>(quad->triangles[1])];
    const Vector3 qc = quad->vertices[static_cast<std::size_t>(quad->triangles[2])];
    ExpectNear(Vector3::Cross(qb - qa, qc - qa).normalized(), quad->normals[0]);

    // A quarter turn about glTF's Y takes the asset's front to its left: the engine's -x.
    Transform* spine = copy->transform()->Find("Hips/Spine");
    ExpectNear(spine->localPosition(), Vector3(-1, 0.5f, -2));
    // In glTF the turn takes +z to +x, which mirrors to -x. Engine right is glTF's -x, which turns
    // to +z and has no x to mirror, hence (0, 0, 1) below.
    ExpectNear(spine->localRotation() * Vector3::forward, Vector3(-1, 0, 0));
    ExpectNear(spine->localRotation() * Vector3::right, Vector3(0, 0, 1));
    // World position adds Hips' translation (0, 1, 0) to the local one: 0.5 + 1 = 1.5.
    ExpectNear(spine->position(), Vector3(-1, 1.5f, -2));
    // The same pose given as a matrix.
    Transform* prop = copy->transform()->Find("Prop");
    // glTF matrices are written column by column, so the last four numbers hold the translation
    // (1, 2, 3), mirrored to x = -1. Rotation and scale have to be recovered from the other
    // columns.
    ExpectNear(prop->localPosition(), Vector3(-1, 2, 3));
    ExpectNear(prop->localRotation() * Vector3::forward, Vector3(-1, 0, 0));
    ExpectNear(prop->localScale(), Vector3::one);
}

TEST_F(GltfModelTest, PrimitivesOfOneMeshGoToChildrenWithTheirIndicesAndColours) {
    LogCapture log;
    GameObject* copy = Instantiate("Props", Vector3(5, 0, 0), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->transform()->position(), Vector3(5, 0, 0));
    Transform* crate = copy->transform()->Find("Crate");
    ASSERT_NE(crate, nullptr);
    // Hero's single primitive sits on its own node, while several primitives become children named
    // after the node and their index.
    EXPECT_EQ(crate->childCount(), 2); // the lines are left out
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "primitives other than triangle lists"));

    struct Expected {
        const char* path;
        std::vector<int> triangles;
        Color lastColour;
    };
    // Each triangle keeps its first index and swaps the other two, as the mirrored x requires: 0 1
    // 2 and 1 3 2 become 0 2 1 and 1 2 3. The RGB colours have no alpha, so it reads as 1; the
    // 16-bit RGBA colours keep their own alpha, 0 for the last vertex.
    const Expected cases[] = {{"Crate/Crate_0", {0, 2, 1, 1, 2, 3}, Color(1, 1, 1, 1)},
                              {"Crate/Crate_1", {2, 0, 1}, Color(0, 0, 0, 0)}};
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.path);
        Transform* part = copy->transform()->Find(e.path);
        ASSERT_NE(part, nullptr);
        auto* filter = part->gameObject()->GetComponent<MeshFilter>();
        auto* renderer = part->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_TRUE(filter && renderer && filter->sharedMesh() && renderer->sharedMaterial());
        EXPECT_EQ(filter->sharedMesh()->triangles, e.triangles);
        ASSERT_EQ(filter->sharedMesh()->colors.size(), 4u);
        EXPECT_EQ(filter->sharedMesh()->colors[3], e.lastColour);
        EXPECT_TRUE(filter->sharedMesh()->boneWeights.empty());
    }
    const Mesh* second =
        copy->transform()->Find("Crate/Crate_1")->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_EQ(second->colors[1], Color(0, 1, 0, 1));
    // Without a material a primitive gets a plain white one.
    EXPECT_EQ(copy->transform()
                  ->Find("Crate/Crate_1")
                  ->gameObject()
                  ->GetComponent<MeshRenderer>()
                  ->sharedMaterial()
                  ->color,
              Color::white);
}

// One bad file. The name becomes the test's suffix, so it has to be unique and made of letters,
// digits or underscores.
struct BrokenCase {
    const char* name;
    std::string text; // empty: no file at all
};

class GltfBroken : public GltfModelTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(GltfBroken, LogsOneErrorWithTheFileAndAnswersNull) {
    // Written before the capture starts and before this test's first use of "Broken", so the load
    // finds this case's text.
    if (!GetParam().text.empty()) Write("models/broken.gltf", GetParam().text);
    LogCapture log;
    EXPECT_EQ(Instantiate("Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.gltf"))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(Templates::Prototype("Broken"), nullptr); // stays failed, still no crash
}

std::string WithIndexPastTheEnd() {
    Json j = Json::parse(GltfText());
    // Three 16-bit indices take 6 bytes; 3000 would take 6000, far more than the whole buffer's
    // 304.
    j["accessors"][6]["count"] = 3000; // the index accessor reaches past its buffer
    return j.dump();
}

std::string WithJointPastTheSkin() {
    Json j = Json::parse(GltfText());
    // One joint leaves 0 as the sole valid index, while vertices 0 and 1 give weight to joint 1.
    j["skins"][0]["joints"] = {2}; // vertices name joint 1
    return j.dump();
}

// The values are built when the tests are registered, before any fixture exists, so the two
// helpers work on text alone and touch no files.
INSTANTIATE_TEST_SUITE_P(Cases, GltfBroken,
                         ::testing::Values(BrokenCase{"Missing", ""},
                                           BrokenCase{"NotJson", "{\"asset\": [1, 2"},
                                           BrokenCase{"NoVersion", R"({"nodes": []})"},
                                           BrokenCase{"AccessorPastBuffer", WithIndexPastTheEnd()},
                                           BrokenCase{"JointPastSkin", WithJointPastTheSkin()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshDocument, ColoursWeightsAndBindposesRoundTripAndOldDocumentsLoad) {
    Mesh mesh;
    mesh.vertices = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    mesh.triangles = {0, 1, 0};
    mesh.colors = {Color(1, 0.5f, 0.25f, 0.125f), Color(0, 0, 0, 1)};
    // Using slots 0 and 3 shows that an entry's place survives the round trip, not just its
    // values.
    BoneWeight w;
    w.boneIndex[0] = 2;
    w.boneIndex[3] = 7;
    w.weight[0] = 0.75f;
    w.weight[3] = 0.25f;
    mesh.boneWeights = {w, BoneWeight{}};
    // Translation, rotation and uneven scale together fill the matrix with differing numbers, so
    // the loop over all 16 elements would catch a transposed or reordered layout.
    mesh.bindposes = {Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 1)),
                      Matrix4x4::identity};

    // Visit serves both directions: the writer fills json in place, and the reader fills an empty
    // mesh from that same object. The checks compare exactly, so floats must come back unchanged.
    Json json = Json::object();
    Archive writer = Archive::Writer(json);
    mesh.Visit(writer);
    ASSERT_FALSE(writer.Failed()) << writer.Error();
    Mesh read;
    Archive reader = Archive::Reader(json);
    read.Visit(reader);
    ASSERT_FALSE(reader.Failed()) << reader.Error();
    ASSERT_EQ(read.colors.size(), 2u);
    EXPECT_EQ(read.colors[0], mesh.colors[0]);
    ASSERT_EQ(read.boneWeights.size(), 2u);
    EXPECT_EQ(read.boneWeights[0].boneIndex[3], 7);
    EXPECT_EQ(read.boneWeights[0].weight[0], 0.75f);
    ASSERT_EQ(read.bindposes.size(), 2u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(read.bindposes[0][i], mesh.bindposes[0][i]) << i;

    // A mesh without them writes none of them, and a document without them reads as before.
    Mesh plain;
    plain.vertices = {Vector3(1, 0, 0)};
    Json plainJson = Json::object();
    Archive plainWriter = Archive::Writer(plainJson);
    plain.Visit(plainWriter);
    EXPECT_FALSE(plainJson.contains("colors") || plainJson.contains("boneWeights") ||
                 plainJson.contains("bindposes"));
    Mesh old;
    const Json oldJson = Json::parse(R"({"vertices": [[1, 2, 3]], "triangles": []})");
    Archive oldReader = Archive::Reader(oldJson);
    old.Visit(oldReader);
    EXPECT_FALSE(oldReader.Failed());
    EXPECT_EQ(old.vertexCount(), 1);
    EXPECT_TRUE(old.colors.empty() && old.boneWeights.empty() && old.bindposes.empty());

    // A bind pose of the wrong length is refused with its place named.
    Mesh bad;
    // Three numbers stand where a matrix has 16.
    const Json badJson = Json::parse(R"({"bindposes": [[1, 0, 0]]})");
    Archive badReader = Archive::Reader(badJson);
    bad.Visit(badReader);
    EXPECT_TRUE(badReader.Failed());
    EXPECT_NE(badReader.Error().find("bindposes"), std::string::npos);
}

} // namespace
} // namespace contenttest
