// Every text of every scene and UI template, laid out with its font at 9:16, 9:19.5 and 3:4, fits inside
// its rect, and every text outside a scroll view's mask lies on the screen.
#include "EngineFixture.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/content/JsonFile.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <fmt/format.h>
#include <set>

namespace gametest {
namespace {

using namespace engine;
using Json = nlohmann::ordered_json;

// Lays out the texts of scenes and UI templates at three screen shapes and collects those that do
// not fit. The test loads a scene, or instantiates a template under a canvas of its own, and hands
// the roots to Walk, which resizes the screen and passes the texts it finds to Check. Check
// repeats the layout with the component's own settings, then compares the glyphs with the rect and
// the rect with the screen. Misfits go into a shared list that is judged once at the end, so one
// run reports them together.
struct Aspect {
    const char* name;
    int width, height;
};
constexpr Aspect kAspects[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"3:4", 1536, 2048}};

class TextFit : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(Catalog::Load(std::filesystem::path(GAME_SOURCE_DIR) / "content", &error)) << error;
    }

    static std::string PathOf(const GameObject* go) {
        std::string path = go->name();
        for (Transform* t = go->transform()->parent(); t; t = t->parent())
            path = t->gameObject()->name() + "/" + path;
        return path;
    }
    // The search starts at the object itself, so a mask on the text's own object counts too.
    static bool Masked(const GameObject* go) {
        for (Transform* t = go->transform(); t; t = t->parent())
            if (t->GetComponent<RectMask2D>() || t->GetComponent<Mask>()) return true;
        return false;
    }

    // Checks every text under `roots` at each aspect.
    void Walk(const std::string& what, const std::vector<GameObject*>& roots) {
        for (const Aspect& aspect : kAspects) {
            // The size is set before the canvases and rects are refreshed, so that Check reads
            // rects that belong to this aspect. The roots are refreshed in a loop of their own
            // before the first text is measured.
            Screen::SetSize(aspect.width, aspect.height);
            Canvas::ForceUpdateCanvases();
            for (GameObject* root : roots)
                if (auto* rt = root->GetComponent<RectTransform>()) rt->RefreshTree();
            for (GameObject* root : roots)
                for (Text* text : root->GetComponentsInChildren<Text>(true))
                    Check(what, aspect, *text);
        }
    }

    // Misfits are recorded rather than asserted. A missing font is a fatal failure, but it ends
    // only this call and the walk continues.
    void Check(const std::string& what, const Aspect& aspect, Text& text) {
        const std::string visible = text.VisibleText();
        if (visible.empty()) return;
        const std::string where = fmt::format("{} at {}: {} \"{}\"", what, aspect.name, PathOf(text.gameObject()),
                                              visible);
        auto* rt = text.GetComponent<RectTransform>();
        if (!rt) return; // a label in the 3D world, laid out by no canvas
        // Counts a text once per aspect, so one text can add 3 to the total.
        ++checked;
        const Rect r = rt->rect();
        Font* font = Font::Get(text.font, text.fontStyle == FontStyle::Bold ||
                                              text.fontStyle == FontStyle::BoldAndItalic);
        ASSERT_NE(font, nullptr) << where;
        TextLayoutSettings s;
        s.fontSize = static_cast<float>(text.fontSize);
        s.lineSpacing = text.lineSpacing;
        // The alignment value numbers a 3 by 3 grid row by row: 5 gives column 5 % 3 = 2 and row 5
        // / 3 = 1.
        s.horizontal = static_cast<int>(text.alignment) % 3;
        s.vertical = static_cast<int>(text.alignment) / 3;
        s.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
        s.truncate = false; // what would be cut off counts as not fitting
        s.bestFit = text.resizeTextForBestFit;
        s.minSize = text.resizeTextMinSize;
        s.maxSize = text.resizeTextMaxSize;
        TextLayoutResult out;
        // The layout rect starts at the origin and takes only the size of the real one, which is
        // why the quads are compared with 0 and the width and height below.
        LayoutText(*font, DecodeUtf8(visible), Rect(0, 0, r.width, r.height), s, out);
        // Glyph cells carry the distance field's padding around the ink.
        const float pad = Font::kPadding * out.fontSize / Font::kBasePixels + 0.5f;
        // Each cell is shrunk by the padding before it is compared. With a width of 100 and a pad
        // of 2.5, a cell ending at 102 counts as 99.5 and fits, while one ending at 103 counts as
        // 100.5 and does not. One such quad is enough, so the break keeps it to one overflow fault
        // per text and aspect.
        for (const GlyphQuad& q : out.quads) {
            if (q.rect.xMin() + pad < 0 || q.rect.yMin() + pad < 0 || q.rect.xMax() - pad > r.width ||
                q.rect.yMax() - pad > r.height) {
                faults.push_back(fmt::format("{} overflows its {}x{} rect", where, r.width, r.height));
                break;
            }
        }
        // Content under a mask may rightly extend past the screen, and corners in the 3D world are
        // not screen positions.
        if (!Masked(text.gameObject()) && !InWorld(text.gameObject())) {
            Vector3 c[4];
            rt->GetWorldCorners(c);
            const float w = static_cast<float>(aspect.width), h = static_cast<float>(aspect.height);
            // Corners 0 and 2 are opposite, and taking their minimum and maximum works whichever
            // way round a flipped rect puts them. Half a pixel of rounding is allowed.
            if (std::min(c[0].x, c[2].x) < -0.5f || std::min(c[0].y, c[2].y) < -0.5f ||
                std::max(c[0].x, c[2].x) > w + 0.5f || std::max(c[0].y, c[2].y) > h + 0.5f)
                faults.push_back(fmt::format("{} lies outside the screen", where));
        }
    }

    // Under a world-space canvas: placed in the 3D world, not on the screen.
    static bool InWorld(const GameObject* go) {
        // The walk up overwrites this at each canvas it meets, so it ends as the outermost one,
        // whose render mode decides. Without a canvas the answer is false.
        const Canvas* root = nullptr;
        for (Transform* t = go->transform(); t; t = t->parent())
            if (const Canvas* c = t->GetComponent<Canvas>()) root = c;
        return root && root->renderMode == RenderMode::WorldSpace;
    }

    // Reads the document without loading it into the engine. An unreadable file or one without
    // objects counts as having no text.
    static bool HasText(const CatalogEntry& e) {
        Json doc;
        if (!ReadJsonFile(e.file, doc, nullptr) || !doc.contains("objects")) return false;
        for (const Json& o : doc["objects"])
            for (const Json& c : o["components"])
                if (c.value("type", "") == "Text") return true;
        return false;
    }

    int checked = 0;
    std::vector<std::string> faults;
};

TEST_F(TextFit, EveryTextFitsItsRectAtEachAspect) {
    // Roots that scene documents make; the device's stand-ins (ad banners) add roots of their own.
    std::set<std::string> documentRoots;
    // Names are gathered from the scene documents before the first load, so a persistent root left
    // by an earlier scene is still recognised while a later one is walked.
    for (const std::string& key : Catalog::Keys()) {
        const CatalogEntry* e = Catalog::Find(key);
        Json doc;
        if (e->kind != ContentKind::Scene || !ReadJsonFile(e->file, doc, nullptr)) continue;
        // An object without a parent field counts as a root, because the default is 0.
        for (const Json& o : doc["objects"])
            if (o.value("parent", 0) == 0) documentRoots.insert(o.value("name", ""));
    }
    for (const std::string& key : Catalog::Keys()) {
        const CatalogEntry* e = Catalog::Find(key);
        if (e->kind == ContentKind::Asset || e->file.extension() != ".json" || !HasText(*e)) continue;
        std::vector<GameObject*> roots;
        GameObject* holder = nullptr;
        if (e->kind == ContentKind::Scene) {
            SceneManager::LoadSceneAsync(key, LoadSceneMode::Single);
            Frame();
            for (int i = 0; i < SceneManager::sceneCount(); ++i)
                for (GameObject* go : SceneManager::GetSceneAt(i)->GetRootGameObjects())
                    if (documentRoots.count(go->name())) roots.push_back(go);
            // Persistent objects are in a scene of their own, so they are collected separately and
            // are checked again with each scene walked.
            for (GameObject* go : SceneManager::PersistentScene()->GetRootGameObjects())
                if (documentRoots.count(go->name())) roots.push_back(go);
        } else {
            // A popup's place: a full-screen canvas as the game's.
            holder = GameObject::Create("Dialogs");
            holder->AddComponent<RectTransform>();
            holder->AddComponent<Canvas>();
            auto* scaler = holder->AddComponent<CanvasScaler>();
            scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            // Equal to the 9:16 entry of kAspects, so the other two aspects are the ones that test
            // how a popup scales away from its reference.
            scaler->referenceResolution = Vector2(1080, 1920);
            scaler->matchWidthOrHeight = 0.5f;
            ASSERT_NE(Instantiate(key, holder->transform()), nullptr) << key;
            roots.push_back(holder);
        }
        Walk(key, roots);
        // The frame that follows lets the removal take effect before the next document is built.
        if (holder) Destroy(holder);
        Frame();
    }
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    // The number counts faults, not distinct texts: one text can add two per aspect, for
    // overflowing and for lying off the screen.
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:" << all;
    // Fails if the walk found hardly any texts, when an empty fault list would prove nothing.
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace gametest
