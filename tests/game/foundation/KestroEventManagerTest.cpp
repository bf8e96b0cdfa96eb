/*
 * Checks the static event bus by registering listeners that write their labels into a shared list,
 * emitting events, and comparing that list with the expected calls in order. Most tests are tables
 * whose rows act on the bus through small lambdas, with a reset before each row where the
 * listeners of one row could disturb the next. Delayed emits are driven by stepping frames by
 * hand. Other tests cover what the bus stores beside listeners, namely data slots, senders, data
 * groups, pauses and ids, and which calls clear which of them. Since the bus is global, an object
 * or id left from an earlier step would change later results.
 */
#include "game/foundation/KestroEventManager.h"
#include "EngineFixture.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

using namespace Kestro::SDK;
using Bus = KestroEventManager;
using Calls = std::vector<std::string>;

namespace {

const std::string kX = "EV_X";

// Holds the record of calls that the listeners write to. The listeners capture this fixture or a
// pointer to its list, so they must not be called once the fixture is gone.
class KestroEventManagerTest : public EngineTest {
protected:
    // Supplies a method to bind, so a test can build two delegates separately from the same object
    // and method and see that the bus treats them as equal.
    struct Member {
        Calls* calls;
        void Hit() { calls->push_back("member"); }
    };

    Calls calls;
    Member member{&calls};

    // A listener that records its label.
    Action Listener(const std::string& label) {
        // To stop a listener later by its callback, keep the returned Action in a variable and
        // pass that same one, as the tests below do.
        return Action([this, label] { calls.push_back(label); });
    }
    // Name, tag and layer are all set before the object is returned, because the bus builds the
    // target key from them at the moment of listening and does not follow later changes.
    static GameObject* Target(const std::string& name, const std::string& tag, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        return go;
    }
    // A clean bus and engine between the cases of a table.
    void Restart() {
        // Resetting the engine also empties the bus tables, which EngineResetClearsEveryTable
        // checks. The list of calls belongs to the fixture and has to be cleared separately.
        Engine::Reset();
        calls.clear();
    }
};

// The listeners each listen/stop case may use.
struct Listeners {
    Action a, b, member;
    Delegate<int> typedInt;
    Delegate<std::string> typedText;
};

TEST_F(KestroEventManagerTest, ListenAndStop) {
    struct Case {
        const char* name;
        std::function<void(const Listeners&)> act;
        Calls heard; // on EmitEventData(EV_X, 7)
    };
    // Registrations form a list, not a set. Adding a, b, a and then stopping a leaves just b,
    // because a stop by callback takes out each match. A stop whose name or id does not match
    // leaves the list as it was.
    const Case cases[] = {
        {"one listener", [](const Listeners& l) { Bus::StartListening(kX, l.a); }, {"a"}},
        {"added twice is called twice",
         [](const Listeners& l) {
             Bus::StartListening(kX, l.a);
             Bus::StartListening(kX, l.a);
         },
         {"a", "a"}},
        {"stop by callback removes every occurrence",
         [](const Listeners& l) {
             Bus::StartListening(kX, l.a);
             Bus::StartListening(kX, l.b);
             Bus::StartListening(kX, l.a);
             Bus::StopListening(kX, l.a);
         },
         {"b"}},
        {"a member delegate made again finds the first",
         [this](const Listeners&) {
             Bus::StartListening(kX, Action(&member, &Member::Hit));
             Bus::StopListening(kX, Action(&member, &Member::Hit));
         },
         {}},
        {"stop under another name changes nothing",
         [](const Listeners& l) {
             Bus::StartListening(kX, l.a);
             Bus::StopListening("EV_Y", l.a);
         },
         {"a"}},
        {"stop by id",
         [](const Listeners& l) {
             Bus::StartListening(kX, l.a, "id");
             Bus::StartListening(kX, l.b);
             Bus::StopListening(kX, "id");
         },
         {"b"}},
        {"stop by an unknown or empty id",
         [](const Listeners& l) {
             Bus::StartListening(kX, l.a, "id");
             Bus::StopListening(kX, "other");
             Bus::StopListening(kX, "");
         },
         {"a"}},
        {"typed listener hears its type",
         [](const Listeners& l) { Bus::StartListening<int>(kX, l.typedInt); },
         {"int 7"}},
        {"typed listener of another type stays silent",
         [](const Listeners& l) { Bus::StartListening<std::string>(kX, l.typedText); },
         {}},
        {"typed stop",
         [](const Listeners& l) {
             Bus::StartListening(kX, l.a);
             Bus::StartListening<int>(kX, l.typedInt);
             Bus::StopListening<int>(kX, l.typedInt);
         },
         {"a"}},
    };
    for (const Case& c : cases) {
        Restart();
        const Listeners l{Listener("a"), Listener("b"), Action(&member, &Member::Hit),
                          Delegate<int>([this](int v) { calls.push_back(fmt::format("int {}", v)); }),
                          Delegate<std::string>([this](std::string v) { calls.push_back(v); })};
        c.act(l);
        // One emit with an int serves all rows: plain listeners hear it whatever the data, the int
        // listener receives the 7, and the string listener stays silent because the type does not
        // match.
        Bus::EmitEventData(kX, 7);
        EXPECT_EQ(calls, c.heard) << c.name;
    }
}

// An emit works from the list as it stood at the start. During the first one, a stops b and adds
// c, yet b is still called and c is not; the second emit gives a, c.
TEST_F(KestroEventManagerTest, ChangesDuringAnEmitTakeEffectFromTheNextEmit) {
    const Action b = Listener("b"), c = Listener("c");
    bool changed = false;
    Bus::StartListening(kX, Action([&] {
                            calls.push_back("a");
                            // The flag limits the change to the first call, so the second emit
                            // shows its effect without adding c again.
                            if (changed) return;
                            changed = true;
                            Bus::StopListening(kX, b);
                            Bus::StartListening(kX, c);
                        }));
    Bus::StartListening(kX, b);
    Bus::EmitEvent(kX);
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    calls.clear();
    Bus::EmitEvent(kX);
    EXPECT_EQ(calls, (Calls{"a", "c"}));
}

TEST_F(KestroEventManagerTest, EmitNowOrAfterRealTime) {
    struct Case {
        const char* name;
        std::function<void()> emit;
        // These are running totals of calls, not calls in that interval. An immediate emit
        // therefore keeps 1 in all three columns.
        int atOnce, after14Frames, after15Frames;
    };
    // A 0.25 s wait is still open after 14 frames and over after 15, as 60 frames a second give
    // (0.25 x 60 = 15). Delays of zero, below zero or under a millisecond do not wait at all: the
    // listener has run before EmitEvent returns.
    const Case cases[] = {
        {"now", [] { Bus::EmitEvent(kX); }, 1, 1, 1},
        {"with sender", [] { Bus::EmitEvent(kX, std::any(std::string("s"))); }, 1, 1, 1},
        {"0 s", [] { Bus::EmitEvent(kX, 0.0f); }, 1, 1, 1},
        {"negative delay", [] { Bus::EmitEvent(kX, -1.0f); }, 1, 1, 1},
        {"under a millisecond", [] { Bus::EmitEvent(kX, 0.0009f); }, 1, 1, 1},
        {"0.25 s", [] { Bus::EmitEvent(kX, 0.25f); }, 0, 0, 1},
        {"0.25 s with sender", [] { Bus::EmitEvent(kX, 0.25f, std::any(std::string("s"))); }, 0, 0, 1},
        {"0.25 s with data", [] { Bus::EmitEventData(kX, 3, 0.25f); }, 0, 0, 1},
        {"0.25 s filtered", [] { Bus::EmitEvent(kX, "", 0.25f); }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Restart();
        // With scaled time stopped, a wait that counted scaled time would not end, and the
        // 15-frame column would fail.
        Time::timeScale = 0; // the wait is on real time
        Bus::StartListening(kX, Listener("a"));
        c.emit();
        EXPECT_EQ(calls.size(), std::size_t(c.atOnce)) << c.name;
        Frames(14);
        EXPECT_EQ(calls.size(), std::size_t(c.after14Frames)) << c.name;
        Frame();
        EXPECT_EQ(calls.size(), std::size_t(c.after15Frames)) << c.name;
        // Twice the wait again, to catch a delayed emit that repeats.
        Frames(30);
        EXPECT_EQ(calls.size(), std::size_t(c.after15Frames)) << c.name << " (once only)";
    }
}

TEST_F(KestroEventManagerTest, DelayedEmitChecksThePauseAtOnceAndTheListWhenTheWaitEnds) {
    Bus::StartListening(kX, Listener("a"));
    const Action a2 = Listener("late");
    Bus::EmitEvent(kX, 0.25f);
    // Pausing after the emit was accepted does not cancel it, and a listener added during the wait
    // is called too. The pause is read when the emit is made, the list of listeners when the wait
    // ends.
    Bus::PauseListening(kX);
    Bus::StartListening(kX, a2);
    Frames(15);
    EXPECT_EQ(calls, (Calls{"a", "late"}));

    // Paused when the emit is made: dropped even when restarted before the wait ends.
    calls.clear();
    Bus::EmitEvent(kX, 0.25f);
    // Also needed for the next step: were the name still paused, the emit there would be dropped
    // at once and StopAll would have nothing to act on.
    Bus::RestartListening(kX);
    Frames(15);
    EXPECT_TRUE(calls.empty());

    // StopAll empties the waiting list; a list made afterwards under the same name is another one.
    Bus::EmitEvent(kX, 0.25f);
    Bus::StopAll();
    Bus::StartListening(kX, Listener("new"));
    Frames(15);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KestroEventManagerTest, SenderIsKeptOnlyByEmitsThatGoThrough) {
    struct Case {
        const char* name;
        std::function<void()> emit;
        // The name to read the sender back from, since some rows emit a name other than EV_X.
        std::string readName;
        std::optional<std::string> sender;
    };
    // A sender is stored when an emit is accepted, not when listeners run, so a delayed one can be
    // read at once. Plain emits to an unknown or paused name store nothing. A filtered emit stores
    // its sender under the bare event name without looking for a match first, and one without a
    // sender leaves the earlier one in place.
    const Case cases[] = {
        {"now", [] { Bus::EmitEvent(kX, std::any("s")); }, kX, "s"},
        {"delayed: kept at once", [] { Bus::EmitEvent(kX, 0.25f, std::any("s")); }, kX, "s"},
        {"unknown name", [] { Bus::EmitEvent("EV_NONE", std::any("s")); }, "EV_NONE", std::nullopt},
        {"paused name",
         [] {
             Bus::PauseListening(kX);
             Bus::EmitEvent(kX, 0.25f, std::any("s"));
         },
         kX, std::nullopt},
        {"filtered: kept though nothing matches",
         [] { Bus::EmitEvent("EV_NONE", "name:x", 0, std::any("s")); }, "EV_NONE", "s"},
        {"filtered without sender keeps the last",
         [] {
             Bus::EmitEvent(kX, std::any("old"));
             Bus::EmitEvent(kX, "");
         },
         kX, "old"},
    };
    for (const Case& c : cases) {
        Restart();
        Bus::StartListening(kX, Listener("a"));
        c.emit();
        const std::any sender = Bus::GetSender(c.readName);
        EXPECT_EQ(DataGroup(sender).ToString(), c.sender) << c.name;
        // Checked besides the text because a missing text alone would not tell an absent sender
        // from a stored null object.
        EXPECT_EQ(sender.has_value(), c.sender.has_value()) << c.name;
    }
}

TEST_F(KestroEventManagerTest, PauseAndRestart) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool heard;
    };
    // Pausing without a name acts on each name that is listened to, and a single name can then be
    // restarted by itself. Adding another listener to a paused name does not lift the pause.
    const Case cases[] = {
        {"not paused", [] {}, true},
        {"pause the name", [] { Bus::PauseListening(kX); }, false},
        {"pause then restart the name",
         [] {
             Bus::PauseListening(kX);
             Bus::RestartListening(kX);
         },
         true},
        {"pause all", [] { Bus::PauseListening(); }, false},
        {"pause all, restart all",
         [] {
             Bus::PauseListening();
             Bus::RestartListening();
         },
         true},
        {"pause all, restart the name",
         [] {
             Bus::PauseListening();
             Bus::RestartListening(kX);
         },
         true},
        {"pause another name", [] { Bus::PauseListening("EV_Y"); }, true},
        {"listening again keeps the pause",
         [] {
             Bus::PauseListening(kX);
             Bus::StartListening(kX, Action([] {}));
         },
         false},
    };
    for (const Case& c : cases) {
        Restart();
        Bus::StartListening(kX, Listener("a"));
        // Gives EV_Y a listener of its own, so that pausing it acts on a known name and can show
        // that EV_X is unaffected.
        Bus::StartListening("EV_Y", Listener("y"));
        c.act();
        Bus::EmitEvent(kX);
        EXPECT_EQ(!calls.empty(), c.heard) << c.name;
        // isPaused has to agree with what the emit did, so each row checks the flag and the
        // behaviour against one expected value.
        EXPECT_EQ(Bus::isPaused(kX), !c.heard) << c.name;
    }
}

TEST_F(KestroEventManagerTest, ANameNobodyListensToCountsAsPaused) {
    EXPECT_FALSE(Bus::IsListening());
    // Restarting an unknown name must not create an entry for it; otherwise isPaused would turn
    // false below.
    Bus::RestartListening("EV_NONE");
    Bus::RestartListening();
    EXPECT_TRUE(Bus::isPaused("EV_NONE"));
    EXPECT_FALSE(Bus::EventExists("EV_NONE"));
    Bus::EmitEvent("EV_NONE");
    Bus::EmitEvent("EV_NONE", 0.25f);
    Frames(15);
    // The delayed emit to an unknown name is dropped before a wait begins, so no routine is left
    // running.
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

class FilteredEmitTest : public KestroEventManagerTest {
protected:
    // Each registration with a target puts the listener under two keys: the plain event name and a
    // key made from the target's name, tag and layer. A filtered emit compares its patterns with
    // the second kind.
    void SetUp() override {
        KestroEventManagerTest::SetUp();
        Bus::StartListening("EV_HIT", Target("Enemy", "Boss", 8), Listener("enemy"));
        Bus::StartListening("EV_HIT", Target("Enemy2", "Untagged", 0), Listener("enemy2"));
        // The underscore in the name and the "#" in the tag are also characters of the key format.
        // They are here to show what a filter then has to say: Boss for the name and BigTag for
        // the tag.
        Bus::StartListening("EV_HIT", Target("Boss_Final", "Big#Tag", 3), Listener("final"));
    }
};

TEST_F(FilteredEmitTest, ReachesTheTargetsThatMatchEveryKeptPart) {
    struct Case {
        const char* filter;
        Calls heard;
    };
    // Parts are separated by ";" and a target must match all that are kept. A star stands for any
    // text at its end of the pattern: En* is a beginning, *my2 an ending, and *em* a piece
    // anywhere, which Enemy and Enemy2 hold but Boss_Final does not. Case counts, and an empty
    // pattern matches nothing. An unknown word such as color is left out of the test and does not
    // make it fail.
    const Case cases[] = {
        {"name:En*;tag:Boss", {"enemy"}},
        {"name:*my2", {"enemy2"}},
        {"name:Enemy", {"enemy"}},
        {"name:enemy", {}},
        {"name:*em*", {"enemy", "enemy2"}},
        {"name:*", {"enemy", "enemy2", "final"}},
        {"name:", {}},
        {"tag:Boss;layer:8", {"enemy"}},
        {"layer:9", {}},
        // Values stop at the first "_" and lose their "#".
        {"name:Boss", {"final"}},
        {"name:Boss_Final", {}},
        {"tag:BigTag", {"final"}},
        {"tag:Big#Tag", {}},
        {"tag:Boss;color:red", {"enemy"}},
        // A word given twice keeps its first pattern.
        {"name:Enemy2;name:Enemy", {"enemy2"}},
        // A part without ":" is skipped.
        {"name;tag:Boss", {"enemy"}},
        // No part: the plain key (its list holds every target listener) and then each target key.
        {"", {"enemy", "enemy2", "final", "enemy", "enemy2", "final"}},
    };
    for (const Case& c : cases) {
        // Emitting does not change the registrations, so clearing the record is enough between
        // rows and the three targets from SetUp can serve them all.
        calls.clear();
        Bus::EmitEvent("EV_HIT", c.filter);
        EXPECT_EQ(calls, c.heard) << '"' << c.filter << '"';
    }
}

TEST_F(FilteredEmitTest, AKeyRegisteredByAListenerDoesNotCutTheEmitShort) {
    bool added = false;
    GameObject* extra = Target("Extra", "Boss", 1);
    // Layer 1 keeps the fixture's own Boss target, which is on layer 8, out of the filter used
    // below, so the expected lists hold just the listeners added in this test.
    Bus::StartListening("EV_HIT", Target("First", "Boss", 1), Action([&] {
                            calls.push_back("first");
                            if (added) return;
                            added = true;
                            // Many new keys, so the key list has to grow while the emit walks it.
                            for (int i = 0; i < 64; ++i)
                                Bus::StartListening(fmt::format("EV_HIT_{}", i), Listener("new"));
                            // This target matches the running filter but is registered during the
                            // emit, so it is first heard in the second one. Last was registered
                            // before and must still be reached in the first.
                            Bus::StartListening("EV_HIT", extra, Listener("extra"));
                        }));
    Bus::StartListening("EV_HIT", Target("Last", "Boss", 1), Listener("last"));
    Bus::EmitEvent("EV_HIT", "tag:Boss;layer:1");
    EXPECT_EQ(calls, (Calls{"first", "last"}));
    calls.clear();
    Bus::EmitEvent("EV_HIT", "tag:Boss;layer:1");
    EXPECT_EQ(calls, (Calls{"first", "last", "extra"}));
}

TEST_F(KestroEventManagerTest, TargetKeyIsMadeFromTheObjectAsItWasWhenListening) {
    GameObject* coin = Target("Coin", "Untagged", 5);
    Bus::StartListening(kX, coin, Listener("coin"));
    // The exact key text is part of what is checked: the event name, then name, tag and layer,
    // each as a word and its value enclosed in "##", with "__" between the parts.
    const std::string key = "EV_X__##name##Coin##__##tag##Untagged##__##layer##5##";
    EXPECT_TRUE(Bus::EventExists(kX));
    EXPECT_TRUE(Bus::EventExists(key));

    // The key still says Coin after the rename, so a filter has to use the old name. Code that
    // renames a target must listen again if filters should find the new one.
    coin->SetName("Gold");
    Bus::EmitEvent(kX, "name:Gold");
    EXPECT_TRUE(calls.empty());
    Bus::EmitEvent(kX, "name:Coin");
    EXPECT_EQ(calls, (Calls{"coin"}));

    calls.clear();
    // A target key can be paused like any event name. That silences the filtered path alone,
    // because the plain key holds the same listener with a pause state of its own.
    Bus::PauseListening(key);
    Bus::EmitEvent(kX, "name:Coin");
    EXPECT_TRUE(calls.empty());
    Bus::EmitEvent(kX); // the plain key still hears
    EXPECT_EQ(calls, (Calls{"coin"}));
}

TEST_F(KestroEventManagerTest, EmptyFilterEmitsEveryKeyBeginningWithTheNameThatHoldsAnUnderscore) {
    struct Case {
        const char* name;
        Calls heard;
    };
    // The match is on the beginning of the key, not on any part of it: NOADS occurs inside
    // EV_PURCHASED_NOADS but does not reach it, and the key NOADS itself is passed over for want
    // of an underscore. Emitting EV_PURCHASED reaches all three longer or equal keys, in the order
    // they were registered. Event names that begin alike are therefore not independent under an
    // empty filter.
    const Case cases[] = {
        {EventName::EV_PURCHASED_NOADS, {"noads", "late"}},
        {"EV_PURCHASED", {"noads", "late", "purchased"}},
        {"NOADS", {}},
    };
    Bus::StartListening(EventName::EV_PURCHASED_NOADS, Listener("noads"));
    Bus::StartListening("EV_PURCHASED_NOADS_LATE", Listener("late"));
    Bus::StartListening("EV_PURCHASED", Listener("purchased"));
    Bus::StartListening("NOADS", Listener("no underscore"));
    for (const Case& c : cases) {
        calls.clear();
        Bus::EmitEvent(c.name, "");
        EXPECT_EQ(calls, c.heard) << c.name;
    }
}

TEST_F(KestroEventManagerTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        std::function<void()> emit;
        int frames;
        // Text the error line must contain. A thrown int has no message, so that row looks for the
        // event name instead.
        const char* logged;
    };
    const Case cases[] = {
        {"now", [] { throw std::runtime_error("boom"); }, [] { Bus::EmitEvent(kX); }, 0, "boom"},
        {"not a std::exception", [] { throw 42; }, [] { Bus::EmitEvent(kX); }, 0, "EV_X"},
        {"delayed", [] { throw std::runtime_error("boom"); }, [] { Bus::EmitEvent(kX, 0.25f); }, 15, "boom"},
        {"filtered", [] { throw std::runtime_error("boom"); }, [] { Bus::EmitEvent(kX, ""); }, 0, "boom"},
    };
    for (const Case& c : cases) {
        Restart();
        LogCapture log;
        Bus::StartListening(kX, Listener("a"));
        // The thrower is placed between the other two, so b in the result shows that the emit went
        // on after the exception.
        Bus::StartListening(kX, Action(c.thrower));
        Bus::StartListening(kX, Listener("b"));
        EXPECT_NO_THROW(c.emit()) << c.name;
        // Zero frames for the immediate rows. In the delayed row the exception is thrown here,
        // inside the frame loop, so the logging must work there too.
        Frames(c.frames);
        EXPECT_EQ(calls, (Calls{"a", "b"})) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
    }
}

TEST_F(KestroEventManagerTest, DataSlotReads) {
    struct Case {
        const char* name;
        std::function<std::optional<std::any>(GameObject*)> value; // nullopt: no slot
        int i;
        float f;
        bool b;
        std::optional<std::string> s;
        bool object;
    };
    // Reads do not convert between types: a stored 7 gives 0 from GetFloat and false from GetBool.
    // GetString has three outcomes: the text, an empty text for another type or a missing slot,
    // and no value for a stored null. A null GameObject pointer counts as a stored null.
    const Case cases[] = {
        {"int", [](GameObject*) { return std::any(7); }, 7, 0, false, "", false},
        {"float", [](GameObject*) { return std::any(1.5f); }, 0, 1.5f, false, "", false},
        {"bool", [](GameObject*) { return std::any(true); }, 0, 0, true, "", false},
        {"text", [](GameObject*) { return std::any(std::string("hi")); }, 0, 0, false, "hi", false},
        {"C text", [](GameObject*) { return std::any("hi"); }, 0, 0, false, "hi", false},
        {"object", [](GameObject* go) { return std::any(go); }, 0, 0, false, "", true},
        {"object reference", [](GameObject* go) { return std::any(Ref<GameObject>(go)); }, 0, 0, false, "",
         true},
        {"null", [](GameObject*) { return std::any(); }, 0, 0, false, std::nullopt, false},
        {"null object", [](GameObject*) { return std::any(static_cast<GameObject*>(nullptr)); }, 0, 0, false,
         std::nullopt, false},
        {"no slot", [](GameObject*) { return std::optional<std::any>(); }, 0, 0, false, "", false},
    };
    GameObject* go = GameObject::Create("Coin");
    for (const Case& c : cases) {
        Bus::DisposeAll();
        // The condition tests the outer optional. An empty std::any inside it still counts as a
        // value and is stored, which is how the null row differs from the row without a slot.
        if (auto value = c.value(go)) Bus::SetData(kX, *value);
        EXPECT_EQ(Bus::GetInt(kX), c.i) << c.name;
        EXPECT_EQ(Bus::GetFloat(kX), c.f) << c.name;
        EXPECT_EQ(Bus::GetBool(kX), c.b) << c.name;
        EXPECT_EQ(Bus::GetString(kX), c.s) << c.name;
        EXPECT_EQ(Bus::GetGameObject(kX), c.object ? go : nullptr) << c.name;
    }
}

TEST_F(KestroEventManagerTest, ADestroyedObjectReadsAsNull) {
    GameObject* go = GameObject::Create("Coin");
    int heard = 0;
    // The typed listener needs a live GameObject to be called. Both emits before the destruction
    // reach it; the one afterwards does not, because what is stored now reads as null, so the
    // count stays at 2.
    Bus::StartListening<GameObject*>(kX, Delegate<GameObject*>([&](GameObject*) { ++heard; }));
    Bus::EmitEventData(kX, go);
    Bus::EmitEvent(kX, std::any(go));
    Bus::SetIndexedDataGroup("EV_G", {DataGroup(go, "coin")});
    EXPECT_EQ(heard, 2);

    // The slot, the sender and the indexed group each held this object. All three must give null
    // from here on instead of a pointer to freed memory.
    Engine::Get().DestroyImmediate(go);
    EXPECT_EQ(Bus::GetGameObject(kX), nullptr);
    EXPECT_EQ(DataGroup(Bus::GetSender(kX)).ToGameObject(), nullptr);
    EXPECT_EQ(Bus::GetIndexedDataGroup("EV_G").ToGameObject("coin"), nullptr);
    Bus::EmitEvent(kX);
    EXPECT_EQ(heard, 2);
}

TEST_F(KestroEventManagerTest, ClearAndDisposeDropTheirTables) {
    struct Case {
        const char* name;
        std::function<void()> act;
        // Whether each store should still hold its value after the act. Every store is filled
        // beforehand, so a false means that the act removed something.
        bool slot, sender, group, indexed;
    };
    // ClearData empties slots and senders but leaves both kinds of group. Dispose takes a single
    // name and leaves its sender: disposing EV_A drops the slot, while the sender under the same
    // name can still be read.
    const Case cases[] = {
        {"ClearData", [] { Bus::ClearData(); }, false, false, true, true},
        {"Dispose the slot's name", [] { Bus::Dispose("EV_A"); }, false, true, true, true},
        {"Dispose the group's name", [] { Bus::Dispose("EV_G"); }, true, true, false, true},
        {"Dispose the indexed group's name", [] { Bus::Dispose("EV_I"); }, true, true, true, false},
        {"DisposeAll", [] { Bus::DisposeAll(); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        Restart();
        Bus::StartListening("EV_A", Listener("a"));
        Bus::SetData("EV_A", 1);
        Bus::EmitEvent("EV_A", std::any(2));
        Bus::SetDataGroup("EV_G", {3});
        Bus::SetIndexedDataGroup("EV_I", {DataGroup(4, "four")});
        c.act();
        EXPECT_EQ(Bus::GetData("EV_A").has_value(), c.slot) << c.name;
        EXPECT_EQ(Bus::GetSender("EV_A").has_value(), c.sender) << c.name;
        EXPECT_EQ(Bus::GetDataGroup("EV_G").has_value(), c.group) << c.name;
        EXPECT_EQ(Bus::GetIndexedDataGroup("EV_I").IsEmpty(), !c.indexed) << c.name;
        EXPECT_TRUE(Bus::EventExists("EV_A")) << c.name; // listeners are not data
    }
}

TEST_F(KestroEventManagerTest, DataGroupsKeepOrderAndOneKindPerName) {
    EXPECT_FALSE(Bus::GetDataGroup("EV_G").has_value());
    Bus::SetDataGroup("EV_G", {1, std::string("two"), "three"});
    const auto groups = Bus::GetDataGroup("EV_G");
    ASSERT_TRUE(groups.has_value());
    ASSERT_EQ(groups->size(), 3u);
    EXPECT_EQ((*groups)[0].ToInt(), 1);
    EXPECT_EQ((*groups)[1].ToString(), "two");
    EXPECT_EQ((*groups)[2].ToString(), "three");
    // Entries of a plain group are found by position and carry no id, unlike those of an indexed
    // group.
    EXPECT_FALSE((*groups)[0].id.has_value());

    LogCapture log;
    // A name belongs to the kind of group that used it first. The other kind is refused with a
    // warning in either direction, and the data already stored stays as it was.
    Bus::SetIndexedDataGroup("EV_G", {DataGroup(5, "five")});
    Bus::SetIndexedDataGroup("EV_I", {DataGroup(6, "six")});
    Bus::SetDataGroup("EV_I", {7});
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "EV_G Event name is already in use with DataGroup.");
    EXPECT_EQ(log.Lines()[1].text, "EV_I Event name is already in use with DataGroup.");
    EXPECT_EQ(Bus::GetDataGroup("EV_G")->size(), 3u);
    EXPECT_TRUE(Bus::GetIndexedDataGroup("EV_G").IsEmpty());
    EXPECT_EQ(Bus::GetIndexedDataGroup("EV_I").ToInt("six"), 6);
    EXPECT_FALSE(Bus::GetDataGroup("EV_I").has_value());
}

TEST_F(KestroEventManagerTest, IndexedDataGroupFindsTheFirstEntryAndKeepsWhatItFound) {
    GameObject* go = GameObject::Create("Coin");
    // The id "n" is given twice, with 5 first and 9 last, so the lookup below shows that the first
    // entry wins.
    Bus::SetIndexedDataGroup("EV_I",
                             {DataGroup(5, "n"), DataGroup(std::string("x"), "t"), DataGroup(1.5f, "f"),
                              DataGroup(true, "b"), DataGroup(go, "o"), DataGroup(9, "n")});
    IndexedDataGroup g = Bus::GetIndexedDataGroup("EV_I");
    EXPECT_FALSE(g.IsEmpty());
    EXPECT_EQ(g.ToInt("n"), 5);
    // A lookup leaves the value it found in objectData, so the group object changes with each
    // read. The failed lookup further down empties it again.
    EXPECT_EQ(std::any_cast<int>(g.objectData), 5);
    EXPECT_EQ(g.ToString("t"), "x");
    // An entry that exists but holds another type gives an empty text, while an id that is not
    // there gives no text at all.
    EXPECT_EQ(g.ToString("n"), "");
    EXPECT_EQ(g.ToFloat("f"), 1.5f);
    EXPECT_TRUE(g.ToBool("b"));
    EXPECT_EQ(g.ToGameObject("o"), go);
    EXPECT_EQ(g.ToInt("t"), 0);
    EXPECT_FALSE(g.ToString("missing").has_value());
    EXPECT_FALSE(g.objectData.has_value());
    EXPECT_FALSE(g.GetObject("n").has_value());
    EXPECT_TRUE(Bus::GetIndexedDataGroup("EV_NONE").IsEmpty());
}

// Mended: StopAll also forgets pauses and ids, so names and ids can be used again.
TEST_F(KestroEventManagerTest, StopAllForgetsListenersPausesAndIds) {
    Bus::StartListening(kX, Listener("old"), "id");
    // Typed listeners are kept apart from plain ones in the checks: the int emitted at the end
    // would reach this one if StopAll had missed it.
    Bus::StartListening<int>(kX, Delegate<int>([this](int) { calls.push_back("typed"); }));
    Bus::StartListening("EV_Y", Listener("y"));
    Bus::PauseListening(kX);
    Bus::StopAll();
    EXPECT_FALSE(Bus::IsListening());
    // No pause entry is left: both names count as paused again until listened to.
    EXPECT_TRUE(Bus::isPaused(kX));
    EXPECT_TRUE(Bus::isPaused("EV_Y"));

    // Returns true because the id "id" is free again; a duplicate would be refused. Listening also
    // makes the name known, so it no longer counts as paused.
    EXPECT_TRUE(Bus::StartListening(kX, Listener("new"), "id"));
    EXPECT_FALSE(Bus::isPaused(kX));
    Bus::EmitEventData(kX, 1);
    EXPECT_EQ(calls, (Calls{"new"}));
}

// Mended: a duplicate id is refused before anything is added, and logged.
TEST_F(KestroEventManagerTest, ADuplicateIdIsRefusedBeforeAnythingIsAdded) {
    struct Case {
        const char* name;
        std::function<bool(GameObject*, const Action&)> first, second;
        bool secondAdded;
        Calls heard; // on an unfiltered emit of EV_X
    };
    // Ids are unique within one event name, so EV_Y and EV_X may both use "id". Listening with a
    // target takes two ids, the given one and the same with _EXTRA added. In the last row just the
    // second is taken, and the call must still add nothing, not even under the plain key.
    const Case cases[] = {
        {"same id twice",
         [](GameObject*, const Action& a) { return Bus::StartListening(kX, a, "id"); },
         [](GameObject*, const Action& b) { return Bus::StartListening(kX, b, "id"); },
         false,
         {"a"}},
        {"same id on another name",
         [](GameObject*, const Action& a) { return Bus::StartListening("EV_Y", a, "id"); },
         [](GameObject*, const Action& b) { return Bus::StartListening(kX, b, "id"); },
         true,
         {"b"}},
        {"target, then plain",
         [](GameObject* go, const Action& a) { return Bus::StartListening(kX, go, a, "id"); },
         [](GameObject*, const Action& b) { return Bus::StartListening(kX, b, "id"); },
         false,
         {"a", "a"}},
        {"target twice",
         [](GameObject* go, const Action& a) { return Bus::StartListening(kX, go, a, "id"); },
         [](GameObject* go, const Action& b) { return Bus::StartListening(kX, go, b, "id"); },
         false,
         {"a", "a"}},
        {"plain on the target's extra id",
         [](GameObject*, const Action& a) { return Bus::StartListening(kX, a, "id_EXTRA"); },
         [](GameObject* go, const Action& b) { return Bus::StartListening(kX, go, b, "id"); },
         false,
         {"a"}},
    };
    for (const Case& c : cases) {
        Restart();
        GameObject* go = Target("Enemy", "Boss", 8);
        LogCapture log;
        EXPECT_TRUE(c.first(go, Listener("a"))) << c.name;
        EXPECT_EQ(c.second(go, Listener("b")), c.secondAdded) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), c.secondAdded ? 0 : 1) << c.name;
        // The empty filter visits the plain key and the target keys, so a listener left behind
        // under either would be heard. That is also why a target listener appears twice in the
        // expected calls.
        Bus::EmitEvent(kX, "");
        EXPECT_EQ(calls, c.heard) << c.name;
    }
}

// Mended: stopping by id frees the id and also stops the target-key listener.
TEST_F(KestroEventManagerTest, StopByIdFreesTheIdAndStopsTheTargetListener) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, const Action&)> listen;
        const char* stopName;
        bool stopped;
    };
    const Case cases[] = {
        {"plain", [](GameObject*, const Action& a) { Bus::StartListening(kX, a, "id"); }, "EV_X", true},
        {"target", [](GameObject* go, const Action& a) { Bus::StartListening(kX, go, a, "id"); }, "EV_X",
         true},
        {"target, stopped under another name",
         [](GameObject* go, const Action& a) { Bus::StartListening(kX, go, a, "id"); }, "EV_Y", false},
    };
    for (const Case& c : cases) {
        Restart();
        GameObject* go = Target("Enemy", "Boss", 8);
        // Makes EV_Y a known name, so the last row tests an id that is missing under an existing
        // event.
        Bus::StartListening("EV_Y", Action([] {}));
        c.listen(go, Listener("a"));
        Bus::StopListening(c.stopName, "id");
        Bus::EmitEvent(kX);
        // The plain emit checks the plain key and this one the target key. Both must be silent for
        // the stop to count as complete.
        Bus::EmitEvent(kX, "name:Enemy");
        EXPECT_EQ(calls.empty(), c.stopped) << c.name;
        LogCapture log;
        // Uses the id once more: it is accepted if the stop released it, and refused with a log
        // line if the listener is still there.
        EXPECT_EQ(Bus::StartListening(kX, go, Listener("again"), "id"), c.stopped) << c.name;
        EXPECT_EQ(log.Lines().empty(), c.stopped) << c.name;
    }
}

TEST_F(KestroEventManagerTest, AMissingTargetIsLoggedAndAddsNothing) {
    GameObject* gone = GameObject::Create("Gone");
    // The reference gives null once the object is destroyed, so the loop covers a target that was
    // never given and one that has gone.
    const Ref<GameObject> stale(gone);
    Engine::Get().DestroyImmediate(gone);
    for (GameObject* target : {static_cast<GameObject*>(nullptr), stale.get()}) {
        LogCapture log;
        EXPECT_FALSE(Bus::StartListening(kX, target, Listener("a"), "id"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, "The specified target is not a valid GameObject.");
        EXPECT_FALSE(Bus::IsListening());
    }
    // The same id was passed to the refused calls. Success here shows that they did not reserve
    // it.
    EXPECT_TRUE(Bus::StartListening(kX, Listener("a"), "id"));
}

TEST_F(KestroEventManagerTest, EventsGroupListensAndStopsTogether) {
    EventsGroup g;
    g.Add(kX, Listener("x1"));
    g.Add("EV_Y", Listener("y"));
    // The second entry for EV_X is added after EV_Y, so the group has to cope with entries for one
    // name that do not stand together.
    g.Add(kX, Listener("x2"));
    EXPECT_TRUE(g.Contains("EV_Y"));
    EXPECT_FALSE(g.Contains("EV_Z"));
    g.StartListening();
    Bus::EmitEvent(kX);
    Bus::EmitEvent("EV_Y");
    EXPECT_EQ(calls, (Calls{"x1", "x2", "y"}));

    // Stopping by name stops both EV_X listeners and takes their entries out of the group.
    // Stopping without a name, further down, ends the listening but leaves the entries in place.
    g.StopListening(kX);
    EXPECT_FALSE(g.Contains(kX));
    calls.clear();
    Bus::EmitEvent(kX);
    Bus::EmitEvent("EV_Y");
    EXPECT_EQ(calls, (Calls{"y"}));

    g.StopListening();
    EXPECT_TRUE(g.Contains("EV_Y"));
    calls.clear();
    Bus::EmitEvent("EV_Y");
    EXPECT_TRUE(calls.empty());
}

TEST_F(KestroEventManagerTest, EngineResetClearsEveryTable) {
    Bus::StartListening(kX, Listener("a"), "id");
    Bus::StartListening<int>(kX, Delegate<int>([](int) {}));
    Bus::PauseListening(kX);
    Bus::SetData(kX, 1);
    Bus::SetDataGroup("EV_G", {1});
    Bus::SetIndexedDataGroup("EV_I", {DataGroup(1, "one")});
    // The pause has to be lifted before the emit below, or the emit would be dropped, no sender
    // would be stored, and the later check for an empty sender would prove nothing.
    Bus::RestartListening(kX);
    Bus::EmitEvent(kX, std::any(1));

    Engine::Reset();
    EXPECT_FALSE(Bus::IsListening());
    // With its pause entry gone the name counts as paused, like any name nobody listens to.
    EXPECT_TRUE(Bus::isPaused(kX));
    EXPECT_FALSE(Bus::GetData(kX).has_value());
    EXPECT_FALSE(Bus::GetSender(kX).has_value());
    EXPECT_FALSE(Bus::GetDataGroup("EV_G").has_value());
    EXPECT_TRUE(Bus::GetIndexedDataGroup("EV_I").IsEmpty());
    LogCapture log;
    // Succeeds without a log line because the reset has released the id as well.
    EXPECT_TRUE(Bus::StartListening(kX, Listener("b"), "id"));
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
