#pragma once
// A hook set in a document: each call invokes a method by name (registered with INVOKABLE) on a
// behaviour, or switches an object on or off.
#include "game/Common.h"

#include <string>
#include <vector>

struct SceneCall {
    Ref<Behaviour> target;
    std::string method;
    Ref<GameObject> object;
    bool active = true;

    void Invoke() const;
    void Visit(Archive& a) { a("target", target)("method", method)("object", object)("active", active); }
};

struct SceneEvent {
    std::vector<SceneCall> calls;

    void Invoke() const;
    void Visit(Archive& a) { a("calls", calls); }
};
