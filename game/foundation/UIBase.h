#pragma once
// Base of every popup: a template kept under a popup key, copied under a screen manager's canvas when
// opened, and closed through Hide (deactivated with KeepInScene, otherwise destroyed).
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"

#include <string>

class UIBase : public Behaviour {
public:
    bool KeepInScene = false;          // Hide deactivates instead of destroying
    bool IsScreen = false;             // belongs on the scene canvas, not the dialog canvas
    Ref<Button> ButtonClose;           // may be empty
    Event<UIBase*> AnimationCloseDone; // raised by Hide; the opening manager listens

    virtual void Show() {}
    virtual void Hide();

    // The key the popup was opened under (empty for one placed by hand).
    const std::string& PopupKey() const { return popupKey; }
    void SetPopupKey(std::string key) { popupKey = std::move(key); }

    void Visit(Archive& a) override;

protected:
    UIBase() = default;
    // Wires the close button (to the virtual Hide).
    void OnEnable() override;
    // Stops the popup's routines and unwires the close button.
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string popupKey;
    ListenerBinding closeClick; // only this popup's listener: others on the button (a click sound) stay
};
