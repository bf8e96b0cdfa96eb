#pragma once
// The developer login: an account and a password compared with the remote values "account_admin" and
// "password_admin" (defaults are build settings, empty unless given). A match shows the cheat button and
// turns tester mode on; anything else hides both the button and the login. An empty account or password
// on the configured side never matches. Nothing typed or configured is logged.
#include "game/Common.h"

class ButtonCheat : public Behaviour {
public:
    COMPONENT_TYPE(ButtonCheat)

    Ref<engine::InputField> input1; // account
    Ref<engine::InputField> input2; // password
    Ref<GameObject> objCheatButton;

    // The confirm button's handler.
    void CheatPlayLevel();
    // Shows the login (what the hold trigger reveals).
    void Show();

    // Whether the typed pair, without surrounding white space, equals the configured one.
    static bool Matches(const std::string& account, const std::string& password);

    void Visit(Archive& a) override;
};
