#pragma once
// UI tests: build canvases and widgets, find them by path, and press, tap and drag them through the event
// system with scripted input (never by calling a handler).
#include "EngineFixture.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest {

using namespace engine;

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create("EventSystem");
        events = go->AddComponent<EventSystem>();
    }

    // A root overlay canvas filling the screen.
    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = CreateUIObject(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // A rect anchored at the parent's centre: `centre` from it, `size` big.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 centre = {},
                                   Vector2 size = {100, 100}) {
        auto* rt = GetRectTransform(CreateUIObject(name, parent));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre = {},
                            Vector2 size = {100, 100}) {
        return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
    }
    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 centre = {},
                              Vector2 size = {200, 100}) {
        Image* image = MakeImage(name, parent, centre, size);
        return image->gameObject()->AddComponent<Button>();
    }

    // "Canvas/Panel/PlayButton": a root object by name, then children by Transform::Find.
    static GameObject* Find(const std::string& path) {
        std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    template <class T> static T* Find(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The screen point at the middle of the object's rect.
    static Vector2 CentreOf(const GameObject* go) {
        Vector3 c[4];
        GetRectTransform(go)->GetWorldCorners(c);
        return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    }

    // Plays the script to its end, then one more frame.
    void Play(const InputScript& script) {
        script.Play();
        Frames(script.Length() + 1);
    }
    // Press and release on the next frame at the widget's centre.
    void Tap(const GameObject* go) { Play(InputScript().Tap(CentreOf(go))); }
    void Tap(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << "no object at " << path;
        Tap(go);
    }
    void Tap(Vector2 point) { Play(InputScript().Tap(point)); }
    void Drag(Vector2 from, Vector2 to, int frames) { Play(InputScript().Drag(from, to, frames)); }

    // Destroys every root canvas now.
    static void ClearCanvases() {
        std::vector<GameObject*> roots;
        for (Canvas* c : Canvas::AllCanvases())
            if (!c->transform()->parent()) roots.push_back(c->gameObject());
        for (GameObject* go : roots)
            DestroyImmediate(go);
    }

    EventSystem* events = nullptr;
};

} // namespace uitest
