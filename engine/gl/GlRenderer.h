#pragma once
// The OpenGL ES 3.0 driver: draws the render world into the current GL context.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class GlRenderer {
public:
    // Needs a current GL ES 3.0 context. False (with the reason) when the context cannot serve.
    static bool Start(std::string* error);
    // Releases every GPU object; the context may go after it.
    static void Stop();
    static bool IsStarted();

    // Draws one frame at the given drawable size (a size below 1 draws nothing).
    static void DrawFrame(int width, int height);

    // The back buffer as RGBA rows, top row first.
    static bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);
    // ReadPixels written as a PNG file.
    static bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);
};

} // namespace engine
