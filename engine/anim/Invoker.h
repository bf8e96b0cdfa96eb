#pragma once
// Delayed calls of a behaviour's methods by name, in scaled time:
//
//     Invoker::Invoke(this, "BackToLocomotion", 0.8f);   // with INVOKABLE(Unit, BackToLocomotion)
//
// The method must be registered (Methods.h) and take nothing. A call is due once `time` seconds of game
// time have passed; due calls run at the animation stage of the frame (before animators sample), in
// the order they fall due. Calls of a destroyed behaviour (or one whose destroy is pending) are dropped;
// deactivating its object or disabling it keeps them, and they still run.
#include <string>

namespace engine {

class Behaviour;

class Invoker {
public:
    static void Invoke(Behaviour* behaviour, std::string methodName, float time);
    // Calls after `time` seconds, then every `repeatRate` seconds (which must be above 0).
    static void InvokeRepeating(Behaviour* behaviour, std::string methodName, float time, float repeatRate);
    // Cancels every pending call of `behaviour`, or those of one method.
    static void CancelInvoke(Behaviour* behaviour);
    static void CancelInvoke(Behaviour* behaviour, const std::string& methodName);
    static bool IsInvoking(Behaviour* behaviour);
    static bool IsInvoking(Behaviour* behaviour, const std::string& methodName);

    // The frame's step: runs the calls due by now.
    static void Update();
    // Drops every pending call (static reset).
    static void Clear();
};

} // namespace engine
