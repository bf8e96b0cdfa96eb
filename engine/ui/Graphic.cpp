/*
 * Implements the base of what a canvas draws, with Image and Text built on it. Enabling puts a
 * graphic in one shared list, which EnabledGraphics hands to the raycast; disabling or destroying
 * takes it out. Image and Text supply preferred sizes, from the sprite or an estimate of the text,
 * and SetNativeSize applies them. The cross-fades change only the tint, which is kept apart from
 * the graphic's own colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Archive.h"
#include "engine/core/StaticReset.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(Text);

namespace {
std::vector<Graphic*>& Listed() {
    static std::vector<Graphic*> list;
    return list;
}
StaticReset resetGraphics([] { Listed().clear(); });
} // namespace

// ---- Graphic

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Color end = target;
    if (!useAlpha) end.a = tint.a;
    // A running fade is stopped even when the new colour is set at once; otherwise it would go on
    // writing over the tint.
    tintTween.Kill();
    if (duration <= 0) {
        tint = end;
        return;
    }
    tintTween = Tweens::ToTarget<Color>(
                    this, [this] { return tint; }, [this](Color c) { tint = c; }, end, duration)
                    .SetEase(Ease::Linear)
                    .SetUpdate(ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color end = tint;
    end.a = alpha;
    // Red, green and blue are passed as they are now, so a colour fade in progress stops at its
    // current value.
    CrossFadeColor(end, duration, ignoreTimeScale, true);
}

void Graphic::SetNativeSize() {
    RectTransform* rt = rectTransform();
    float w = preferredWidth(), h = preferredHeight();
    if (!rt || w < 0 || h < 0) return;
    // Joined anchors stop the rect stretching with its parent, so the size delta is its full size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(w, h));
}

void Graphic::Visit(Archive& a) {
    a("color", graphicColor);
    a("raycastTarget", raycastTarget);
    a("material", materialRef);
}

void Graphic::OnEnable() {
    UiBehaviour::OnEnable();
    if (listIndex < 0) {
        listIndex = static_cast<int>(Listed().size());
        Listed().push_back(this);
    }
}

void Graphic::OnDisable() {
    Unlist();
}

Graphic::~Graphic() {
    Unlist();
}

void Graphic::Unlist() {
    auto& list = Listed();
    // The slot is checked as well as the index, since a reset of the list leaves old indices
    // behind.
    if (listIndex < 0 || static_cast<std::size_t>(listIndex) >= list.size() || list[listIndex] != this) {
        listIndex = -1;
        return;
    }
    Graphic* last = list.back();
    // The last entry fills the gap, so the rest need not shift: taking index 1 out of five moves
    // entry 4 to slot 1. If this graphic is itself the last, its index still ends at -1.
    list[static_cast<std::size_t>(listIndex)] = last;
    last->listIndex = listIndex;
    list.pop_back();
    listIndex = -1;
}

const std::vector<Graphic*>& Graphic::EnabledGraphics() {
    return Listed();
}

// ---- Image

Sprite* Image::sprite() const {
    // A sprite set by pointer wins over the asset reference, so the other setter and reading both
    // clear spriteSet.
    if (Sprite* s = spriteSet.get()) return s;
    return spriteRef.get();
}

void Image::SetSprite(Sprite* s) {
    spriteSet = s;
    spriteRef.SetKey(s ? s->key() : std::string());
}

void Image::SetSprite(const AssetRef<Sprite>& s) {
    spriteSet = nullptr;
    spriteRef = s;
}

float Image::preferredWidth() const {
    Sprite* s = sprite();
    if (!s || s->pixelsPerUnit <= 0) return -1;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit : 100;
    // A sprite 200 wide at 50 pixels per unit, with a reference of 100, comes out 400 wide.
    return s->rect.width * ref / s->pixelsPerUnit;
}

float Image::preferredHeight() const {
    Sprite* s = sprite();
    if (!s || s->pixelsPerUnit <= 0) return -1;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit : 100;
    return s->rect.height * ref / s->pixelsPerUnit;
}

void Image::Visit(Archive& a) {
    Graphic::Visit(a);
    a("sprite", spriteRef);
    a("type", type);
    a("preserveAspect", preserveAspect);
    a("fillCenter", fillCenter);
    a("fillMethod", fillMethod);
    a("fillAmount", fill);
    a("fillClockwise", fillClockwise);
    a("fillOrigin", fillOrigin);
    a("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
    if (a.IsReading()) {
        spriteSet = nullptr;
        fill = Mathf::Clamp01(fill);
    }
}

// ---- Text

std::string Text::VisibleText() const {
    if (!supportRichText) return content;
    static const char* const tags[] = {"b", "i", "size", "color", "material", "quad"};
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < content.size();) {
        if (content[i] == '<') {
            std::size_t close = content.find('>', i);
            if (close != std::string::npos) {
                std::string_view inner(content.data() + i + 1, close - i - 1);
                if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
                // For color=red the name is color. A bracket with an unlisted name, or one that is
                // not closed, is kept as text.
                std::string_view name = inner.substr(0, inner.find_first_of("= "));
                if (std::find(std::begin(tags), std::end(tags), name) != std::end(tags)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += content[i++];
    }
    return out;
}

namespace {
// Code points per line of UTF-8 text.
std::vector<int> LineLengths(const std::string& s) {
    // Starts with one line, so empty text is one line high and max_element has an element to point
    // at.
    std::vector<int> lines(1, 0);
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter adds one.
    for (unsigned char ch : s) {
        if (ch == '\n')
            lines.push_back(0);
        else if ((ch & 0xC0) != 0x80)
            ++lines.back();
    }
    return lines;
}
} // namespace

float Text::preferredWidth() const {
    auto lines = LineLengths(VisibleText());
    int longest = *std::max_element(lines.begin(), lines.end());
    // An estimate, not a glyph measure: 10 characters at font size 20 give 10 * 20 * 0.55 = 110.
    return static_cast<float>(longest) * static_cast<float>(fontSize) * 0.55f;
}

float Text::preferredHeight() const {
    auto lines = LineLengths(VisibleText());
    return static_cast<float>(lines.size()) * static_cast<float>(fontSize) * 1.15f * lineSpacing;
}

void Text::Visit(Archive& a) {
    Graphic::Visit(a);
    a("text", content);
    a("font", font);
    a("fontSize", fontSize);
    a("fontStyle", fontStyle);
    a("alignment", alignment);
    a("supportRichText", supportRichText);
    a("lineSpacing", lineSpacing);
    a("resizeTextForBestFit", resizeTextForBestFit);
    a("resizeTextMinSize", resizeTextMinSize);
    a("resizeTextMaxSize", resizeTextMaxSize);
    a("horizontalOverflow", horizontalOverflow);
    a("verticalOverflow", verticalOverflow);
}

} // namespace engine
