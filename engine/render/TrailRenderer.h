#pragma once
// A trail behind a moving object: a ribbon through its points facing the camera. A point is added each
// frame while emitting and moved at least minVertexDistance, and lives `time` seconds of game time; its
// colour and width run from the start values (new) to the end values (`time` old), so a trail with a
// clear end colour fades out.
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
    // The points as drawn at game time `now`, oldest first, with the object's position as the newest
    // while emitting.
    void GetDrawPoints(double now, std::vector<DrawPoint>& out) const;

    void Visit(Archive& a) override;

private:
    struct Point {
        Vector3 position;
        double at;
    };
    std::vector<Point> points;
};

} // namespace engine
