#pragma once
// UI pixel tests: canvases drawn by the GL driver into a hidden W x H window, read back as pixels with
// the origin at the bottom left (as the canvas' own space). Skipped without a display (run under xvfb-run).
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlTestWindow.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/window/Window.h"

#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool Lit(int threshold = 40) const { return r > threshold || g > threshold || b > threshold; }
};

template <int W, int H> class GlUiTest : public UiTest {
public:
    static constexpr int kWidth = W, kHeight = H;

    static void SetUpTestSuite() { gltest::GlTestWindow::Open(W, H); }
    static void TearDownTestSuite() { gltest::GlTestWindow::Close(); }
    void SetUp() override {
        UiTest::SetUp();
        if (const std::string why = gltest::GlTestWindow::Start(); !why.empty()) GTEST_SKIP() << why;
        Screen::SetSize(W, H);
    }
    void TearDown() override {
        gltest::GlTestWindow::Stop();
        UiTest::TearDown();
    }

    // Lays the canvases out and draws one frame.
    void Draw() {
        Canvas::ForceUpdateCanvases();
        GlRenderer::DrawFrame(W, H);
        ASSERT_TRUE(GlRenderer::ReadPixels(W, H, pixels));
    }
    // x from the left, y from the bottom.
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= W || y >= H) return {};
        const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Lit pixels inside and outside a box (x0, y0 inclusive; x1, y1 exclusive).
    struct Counts {
        int inside = 0, outside = 0;
    };
    Counts CountLit(int x0, int y0, int x1, int y1, int threshold = 40) const {
        Counts c;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y).Lit(threshold))
                    ++((x >= x0 && x < x1 && y >= y0 && y < y1) ? c.inside : c.outside);
        return c;
    }
    // The object's rect on screen, in whole pixels.
    static void ScreenBox(const GameObject* go, int& x0, int& y0, int& x1, int& y1) {
        Vector3 c[4];
        GetRectTransform(go)->GetWorldCorners(c);
        x0 = static_cast<int>(std::lround(std::min(c[0].x, c[2].x)));
        y0 = static_cast<int>(std::lround(std::min(c[0].y, c[2].y)));
        x1 = static_cast<int>(std::lround(std::max(c[0].x, c[2].x)));
        y1 = static_cast<int>(std::lround(std::max(c[0].y, c[2].y)));
    }
    static std::string Show(Rgba p) { return fmt::format("({}, {}, {})", p.r, p.g, p.b); }
    static bool Near(Rgba p, Color c, int tolerance = 24) {
        auto close = [&](int v, float want) {
            return std::abs(v - static_cast<int>(want * 255 + 0.5f)) <= tolerance;
        };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }

    std::vector<std::uint8_t> pixels;
};

} // namespace uitest
