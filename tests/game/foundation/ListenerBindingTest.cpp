// A listener binding takes off its own listener, and only that, when reset, rebound or gone; a widget
// destroyed before it is left alone.
#include "game/foundation/ListenerBinding.h"
#include "EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class ListenerBindingTest : public EngineTest {
protected:
    // Each button sits on a GameObject of its own, so a test can destroy one without touching
    // another.
    static Button* NewButton(const char* name) { return GameObject::Create(name)->AddComponent<Button>(); }
};

// After the second click the foreign listener has counted 2 and the bound one still 1, which shows
// that the binding removed its own entry and did not clear the whole event.
TEST_F(ListenerBindingTest, ItsListenerGoesOnResetAndOnDestructionOthersStay) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "reset");
        Button* button = NewButton("Button");
        int bound = 0, other = 0;
        button->onClick.AddListener([&other] { ++other; });
        // Held by pointer so that the destructor can run in mid-test, while the button is still
        // alive to be clicked again.
        auto binding = std::make_unique<ListenerBinding>();
        binding->Bind(button, &Button::onClick, [&bound] { ++bound; });
        button->onClick.Invoke();
        EXPECT_EQ(bound, 1);

        if (destroy)
            binding.reset();
        else
            binding->Reset();
        button->onClick.Invoke();
        EXPECT_EQ(bound, 1);
        EXPECT_EQ(other, 2);
        EXPECT_EQ(button->onClick.GetListenerCount(), 1);
    }
}

// One binding holds at most one listener, whichever widget or event it is on. Had the second Bind
// not removed the first, the click would log both "first a" and "first b".
TEST_F(ListenerBindingTest, RebindingReplacesTheEarlierListener) {
    Button* first = NewButton("First");
    Button* second = NewButton("Second");
    auto* toggle = GameObject::Create("Toggle")->AddComponent<Toggle>();
    std::vector<std::string> calls;
    ListenerBinding binding;

    binding.Bind(first, &Button::onClick, [&] { calls.push_back("first a"); });
    binding.Bind(first, &Button::onClick, [&] { calls.push_back("first b"); });
    first->onClick.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"first b"});
    EXPECT_EQ(first->onClick.GetListenerCount(), 1);

    binding.Bind(second, &Button::onClick, [&] { calls.push_back("second"); });
    EXPECT_EQ(first->onClick.GetListenerCount(), 0);
    EXPECT_EQ(second->onClick.GetListenerCount(), 1);

    // The same binding object moves from an event without arguments to one that passes a bool, so
    // its type does not depend on the event's signature.
    binding.Bind(toggle, &Toggle::onValueChanged, [&](bool on) { calls.push_back(on ? "on" : "off"); });
    EXPECT_EQ(second->onClick.GetListenerCount(), 0);
    toggle->onValueChanged.Invoke(false);
    EXPECT_EQ(calls.back(), "off");

    // Binding to null still releases the previous listener first, which is why the toggle's count
    // falls to 0.
    binding.Bind(nullptr, &Button::onClick, [] {}); // a missing widget: unbound
    EXPECT_EQ(toggle->onValueChanged.GetListenerCount(), 0);
}

// The sanitizer build catches any touch of the freed button.
TEST_F(ListenerBindingTest, ADestroyedButtonIsNotTouched) {
    Button* button = NewButton("Gone");
    auto binding = std::make_unique<ListenerBinding>();
    binding->Bind(button, &Button::onClick, [] {});
    // Destroyed at once rather than at the end of the frame, so the button is already gone when
    // the binding lets go.
    DestroyImmediate(button->gameObject());

    // At a reused address, a binding that trusted its old pointer could take this button for its
    // own and remove a listener here. The final count of 1 rules that out.
    Button* newer = NewButton("Newer"); // may take the freed slot
    int clicks = 0;
    newer->onClick.AddListener([&clicks] { ++clicks; });
    // Reset is followed by the destructor, so the release runs twice and the second run must find
    // nothing left to do.
    binding->Reset();
    binding.reset();
    newer->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(newer->onClick.GetListenerCount(), 1);
}

} // namespace
