#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public UiBehaviour {
public:
    COMPONENT_TYPE(ToggleGroup)
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void Visit(Archive& a) override;

private:
    std::vector<Ref<Toggle>> toggles;
};

} // namespace engine
