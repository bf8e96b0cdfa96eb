#pragma once
// A trail behind a moving object. The stand-in keeps its settings and the points it would draw: one each
// frame while emitting and moved at least minVertexDistance, each living `time` seconds of game time.
#include "engine/content/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    COMPONENT_TYPE(TrailRenderer)
    TrailRenderer();
    float time = 5; // seconds a point lives
    bool emitting = true;
    bool autodestruct = false;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::white;
    Color endColor = Color::white;

    int positionCount() const { return static_cast<int>(points.size()); }
    void Clear() { points.clear(); }
    // Drops points older than `time` and adds the current position when emitting and far enough from the
    // last point; the frame stage runs it for every visible trail.
    void Advance(double now);
    static void UpdateAll();

    void Visit(Archive& a) override;

private:
    struct Point {
        Vector3 position;
        double at;
    };
    std::vector<Point> points;
};

} // namespace engine
