#include "engine/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

bool started = false;

} // namespace

bool GlRenderer::Start(std::string* error) {
    if (epoxy_gl_version() < 30) {
        if (error) *error = "OpenGL ES 3.0 is not available";
        return false;
    }
    started = true;
    return true;
}

void GlRenderer::Stop() { started = false; }

bool GlRenderer::IsStarted() { return started; }

void GlRenderer::DrawFrame(int width, int height) {
    if (!started || width < 1 || height < 1) return;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!started || width < 1 || height < 1) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(flipped.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(width, height, rgba)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace engine
