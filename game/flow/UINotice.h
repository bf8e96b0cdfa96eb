#pragma once
// A modal notice: title, message, a confirm button and an optional cancel button. Each action runs at
// most once.
#include "game/Common.h"
#include "game/foundation/ListenerBinding.h"
#include "game/foundation/OnceCallback.h"
#include "game/foundation/UIBase.h"

#include <functional>
#include <string>

class UINotice : public UIBase {
public:
    COMPONENT_TYPE(UINotice)
    using Action = std::function<void()>;

    Ref<Text> txtTitle;
    Ref<Text> txtMessage;
    Ref<Button> btnCancel;
    Ref<Button> btnConfirm;
    OnceCallback Confirm;
    OnceCallback Cancel;

    // The cancel button shows exactly when `No` is given.
    void ShowMessage(const std::string& title, const std::string& message, Action Yes, Action No);
    void ClickConfirm();
    void ClickCancel();

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unbind();
    ListenerBinding confirmClick;
    ListenerBinding cancelClick;
};
