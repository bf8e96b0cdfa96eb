#pragma once
// Small navigation scenes built in code: a floor, walls, agents.
#include "EngineFixture.h"
#include "engine/nav/Nav.h"
#include "engine/render/MeshFilter.h"

namespace navtest {

using namespace engine;

// A 20 x 20 floor whose top is at y = 0, made from the cube mesh of a MeshFilter.
inline GameObject* Floor(Scene* scene = nullptr, Vector3 center = Vector3(0, -0.5f, 0),
                         Vector3 scale = Vector3(20, 1, 20)) {
    GameObject* go = scene ? Engine::Get().CreateObject("Floor", scene) : GameObject::Create("Floor");
    go->transform()->SetPosition(center);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    go->AddComponent<NavMeshSurface>();
    return go;
}

// An obstacle box of `size` standing on the floor.
inline GameObject* Wall(Vector3 center, Vector3 size, Scene* scene = nullptr) {
    GameObject* go = scene ? Engine::Get().CreateObject("Wall", scene) : GameObject::Create("Wall");
    go->transform()->SetPosition(center);
    auto* surface = go->AddComponent<NavMeshSurface>();
    surface->kind = NavMeshSurfaceKind::Obstacle;
    surface->source = NavMeshSurfaceSource::Box;
    surface->size = size;
    return go;
}

inline NavMeshAgent* Agent(Vector3 position, Scene* scene = nullptr) {
    GameObject* go = scene ? Engine::Get().CreateObject("Agent", scene) : GameObject::Create("Agent");
    go->transform()->SetPosition(position);
    return go->AddComponent<NavMeshAgent>();
}

inline float Flat(const Vector3& a, const Vector3& b) {
    return Vector2(a.x - b.x, a.z - b.z).magnitude();
}

} // namespace navtest
