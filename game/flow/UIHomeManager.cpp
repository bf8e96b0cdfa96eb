#include "game/flow/UIHomeManager.h"

REGISTER_COMPONENT(UIHomeManager);

namespace {
StaticReset resetHomeManager([] { UIHomeManager::ResetStatics(); });

void NotYet(const char* what) { Log::Warning(std::string("UIHomeManager: ") + what + " is not part of the lobby yet"); }
} // namespace

void UIHomeManager::OpenShop(ETypeArea) { NotYet("the shop tab"); }
void UIHomeManager::OpenPopupMiniBooster(EItem) { NotYet("the booster popup"); }
void UIHomeManager::OpenPopupNotice(const std::string&, const std::string&, Action, Action) { NotYet("the notice"); }
void UIHomeManager::OpenPopupMoreHeart(Action, Action) { NotYet("the more-hearts popup"); }
