#pragma once
// Methods of behaviours called by name: animation events and delayed invokes (Invoker.h) find them here.
// Behaviour has no reflection, so a class lists the methods it offers by name, once, in its .cpp file:
//
//     class Boss : public Behaviour {
//     public:
//         void OnImpact();             // nothing
//         void PlaySound(int which);   // or one float, int, string, or the whole AnimationEvent
//     };
//     INVOKABLE(Boss, OnImpact);       // at namespace scope; the method must be public
//     INVOKABLE(Boss, PlaySound);
//
// A registration of a base class reaches its derived classes; the class's own registration of a name
// wins over a base's. Delayed invokes call only methods that take nothing.
//
// A behaviour that would rather see every event of its object's animator derives from
// AnimationEventReceiver as well; it gets the events it has no registered method for.
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Behaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

class GameObject;

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

class BehaviourMethods {
public:
    // Calls the method with what the event carries; false when `b` is not of the registered class.
    using Call = std::function<bool(Behaviour* b, const AnimationEvent& e)>;

    template <class C> static bool Register(const char* name, void (C::*m)()) {
        return Add<C>(name, false, [m](C* c, const AnimationEvent&) { (c->*m)(); });
    }
    template <class C> static bool Register(const char* name, void (C::*m)(float)) {
        return Add<C>(name, true, [m](C* c, const AnimationEvent& e) { (c->*m)(e.floatParameter); });
    }
    template <class C> static bool Register(const char* name, void (C::*m)(int)) {
        return Add<C>(name, true, [m](C* c, const AnimationEvent& e) { (c->*m)(e.intParameter); });
    }
    template <class C> static bool Register(const char* name, void (C::*m)(const std::string&)) {
        return Add<C>(name, true, [m](C* c, const AnimationEvent& e) { (c->*m)(e.stringParameter); });
    }
    template <class C> static bool Register(const char* name, void (C::*m)(std::string)) {
        return Add<C>(name, true, [m](C* c, const AnimationEvent& e) { (c->*m)(e.stringParameter); });
    }
    template <class C> static bool Register(const char* name, void (C::*m)(const AnimationEvent&)) {
        return Add<C>(name, true, [m](C* c, const AnimationEvent& e) { (c->*m)(e); });
    }

    // Whether `b` has a method `name`; `takesArgument` (when given) tells whether it takes one.
    static bool Has(const Behaviour* b, std::string_view name, bool* takesArgument = nullptr);
    // Calls `b`'s method `name` with `e`'s parameter; false when it has none. A failure is logged.
    static bool Invoke(Behaviour* b, std::string_view name, const AnimationEvent& e = {});

    // Delivers an event to every behaviour of `target` that takes it; answers how many did. An event
    // nobody takes is reported once per function name.
    static int SendAnimationEvent(GameObject* target, const AnimationEvent& e);

private:
    struct Entry {
        std::type_index type;
        bool takesArgument;
        Call call;
        bool (*is)(const Behaviour*);
    };
    template <class C, class F> static bool Add(const char* name, bool takesArgument, F f) {
        static_assert(std::is_base_of_v<Behaviour, C>, "methods called by name belong to behaviours");
        return AddEntry(name, Entry{std::type_index(typeid(C)), takesArgument,
                                    [f](Behaviour* b, const AnimationEvent& e) {
                                        C* c = dynamic_cast<C*>(b);
                                        if (!c) return false;
                                        f(c, e);
                                        return true;
                                    },
                                    [](const Behaviour* b) { return dynamic_cast<const C*>(b) != nullptr; }});
    }
    static bool AddEntry(const char* name, Entry entry);
    static const Entry* Find(const Behaviour* b, std::string_view name);
};

} // namespace engine

#define ENGINE_ANIM_CAT2(a, b) a##b
#define ENGINE_ANIM_CAT(a, b) ENGINE_ANIM_CAT2(a, b)

// In a .cpp file, at namespace scope: Class::Method can be called by name.
#define INVOKABLE(Class, Method)                                                                             \
    [[maybe_unused]] static const bool ENGINE_ANIM_CAT(invokableMethod_, __COUNTER__) =                      \
        ::engine::BehaviourMethods::Register<Class>(#Method, &Class::Method)
