/*
 * Checks a typed login against the configured one and closes the login after each attempt,
 * whatever the result. Show brings it back.
 */
#include "game/flow/ButtonCheat.h"

#include "game/flow/GameManager.h"
#include "game/foundation/Extensions.h"
#include "game/sdk/GameConfigManager.h"

REGISTER_COMPONENT(ButtonCheat);
INVOKABLE(ButtonCheat, CheatPlayLevel);
INVOKABLE(ButtonCheat, Show);

void ButtonCheat::Visit(Archive& a) {
    a("input1", input1);
    a("input2", input2);
    a("objCheatButton", objCheatButton);
}

bool ButtonCheat::Matches(const std::string& account, const std::string& password) {
    const Kestro::Manager::GameConfigManager& config = Kestro::Manager::GameConfigManager::Instance();
    const std::string wantedAccount = config.CONFIG_ACCOUNT();
    const std::string wantedPassword = config.CONFIG_PASSWORD();
    // Without this, blank fields would equal a blank configuration and pass.
    if (wantedAccount.empty() || wantedPassword.empty()) return false;
    // Only the typed side is trimmed, so " bob " matches a configured "bob".
    return ext_detail::Trim(account) == wantedAccount && ext_detail::Trim(password) == wantedPassword;
}

void ButtonCheat::CheatPlayLevel() {
    const engine::InputField* account = input1.get();
    const engine::InputField* password = input2.get();
    // A missing input field counts as a failed attempt instead of being dereferenced.
    const bool ok = account && password && Matches(account->text(), password->text());
    if (GameObject* button = objCheatButton.get()) button->SetActive(ok);
    // A failed attempt hides the button but leaves tester mode as it was.
    if (ok) GameManager::setTester(true);
    if (engine::InputField* field = input2.get()) field->SetTextWithoutNotify(""); // no password left behind
    gameObject()->SetActive(false);
}

void ButtonCheat::Show() {
    gameObject()->SetActive(true);
}
