#pragma once
// A click handler set in a document: a click on the button of this object calls `method` (registered
// with INVOKABLE) on `target`.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

#include <string>

class ClickBinding : public Behaviour {
public:
    COMPONENT_TYPE(ClickBinding)

    Ref<Behaviour> target;
    std::string method;

    void Visit(Archive& a) override {
        a("target", target);
        a("method", method);
    }

protected:
    void OnEnable() override;
    void OnDisable() override { click.Reset(); }
    void OnDestroy() override { click.Reset(); }

private:
    void Call();
    ListenerBinding click;
};
