#pragma once
// The OpenGL ES 3.0 driver: draws the render world into the current GL context.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// GPU objects the driver holds (each made for an asset and released when the asset goes).
struct GpuObjectCounts {
    int meshes = 0;   // vertex arrays
    int buffers = 0;  // vertex and index buffers
    int textures = 0; // image textures, the driver's own white one included
    int programs = 0;
};

// What the last frame drew.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;   // the cameras' geometry
    int uiDrawCalls = 0; // the canvases
    int culled = 0;
    int stateChanges = 0;                                            // program, texture or vertex array binds
    int sprites = 0, particleSystems = 0, particles = 0, trails = 0; // drawn, summed over cameras
    double prepareMs = 0; // syncing the world, culling and sorting (CPU)
    double submitMs = 0;  // issuing the GL calls (CPU; a software GL shades vertices here too)
};

class GlRenderer {
public:
    // Needs a current GL ES 3.0 context. False (with the reason) when the context cannot serve.
    static bool Start(std::string* error);
    // Releases every GPU object; the context may go after it.
    static void Stop();
    static bool IsStarted();

    // Brings the render world up to date and draws one frame at the given drawable size: cameras by
    // depth (each base camera followed by its overlay stack), opaque front to back, then transparent
    // (sprites, particles and trails among them) by sorting layer, order, sorting group, then back to
    // front. A size below 1 draws nothing.
    static void DrawFrame(int width, int height);

    static GpuObjectCounts ObjectCounts();
    static FrameStats LastFrame();

    // The back buffer as RGBA rows, top row first.
    static bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);
    // ReadPixels written as a PNG file.
    static bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);
};

} // namespace engine
