#pragma once
// One toast: fades in while sliding, waits, fades out and removes itself from the manager.
#include "game/Common.h"

#include <string>

class ToastElement : public Behaviour {
public:
    COMPONENT_TYPE(ToastElement)

    Ref<Image> imgBackground;
    Ref<Text> txtContent;

    void ShowMsg(const std::string& content, float startPosY, float desPosY, float timeDestroy);
    void ShowMsg(const std::string& content, const Color& color, float startPosY, float desPosY,
                 float timeDestroy);

    void Visit(Archive& a) override;

protected:
    void OnDisable() override { KillTweens(); }
    void OnDestroy() override { KillTweens(); }

private:
    void Present(float startPosY, float desPosY, float timeDestroy);
    Routine ToastRoutine(float desPosY, float timeDestroy);
    void KillTweens();
};
