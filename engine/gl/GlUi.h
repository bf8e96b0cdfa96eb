#pragma once
// The UI passes of the GL driver (internal to engine/gl): canvases batched by UiBatch and submitted with
// one program, scissor clips and stencil masks.
#include "engine/core/Math.h"
#include "engine/gl/GlRenderer.h"

namespace engine {
struct CameraProxy;
}

namespace engine::gl {

class Resources;

// After a camera's geometry: the world-space canvases on layers it sees, then the screen-space canvases
// that name it, inside its viewport (x, y, w, h in drawable pixels).
void DrawCameraUi(Resources& resources, const CameraProxy& camera, const Matrix4x4& viewProj, int x, int y,
                  int w, int h, FrameStats& stats);
// After every camera: the overlay canvases (and screen-space canvases without a camera) over the whole
// drawable; ends the frame's UI.
void DrawOverlayUi(Resources& resources, int width, int height, FrameStats& stats);
// Releases the UI's GPU objects.
void StopUi();

} // namespace engine::gl
