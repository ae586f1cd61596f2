#pragma once
// Sample exposed classes for the debug editor's tests: a marked component with every kind of
// member, an unmarked subclass that overrides some of them, a settings asset and a plain class.
#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim::Tests {

enum class SampleMode { Off = 0, Slow = 1, Fast = 2 };

class SamplePanel : public engine::Behaviour {
public:
    int count = 0;
    float ratio = 1.5f;
    bool on = false;
    std::string label;
    std::string token;  // a secret
    std::uint8_t level = 0;
    SampleMode mode = SampleMode::Off;
    static inline int shared = 0;
    std::string lastCall;

    virtual int Speed() { return speed_; }
    void SetSpeed(int s) { speed_ = s; }
    virtual void Reset() { lastCall = "base"; }
    void Name(std::string text, int n) { lastCall = text + "/" + std::to_string(n); }
    void Scale(float f) { lastCall = std::to_string(f); }
    void Hidden() { lastCall = "hidden"; }  // private in the registry
    void Unmarked() {}
    static void Ping() { ++shared; }

    int speed_ = 3;
};

class FastPanel : public SamplePanel {
public:
    int Speed() override { return speed_ * 2; }
    void Reset() override { lastCall = "derived"; }
    void Own() { lastCall = "own"; }  // private, marked
};

class SampleSettings : public engine::ScriptableObject {
public:
    int volume = 7;
};

class PlainSample : public rt::Object {
public:
    int value = 1;
};

void RegisterSampleTypes();

}  // namespace Quorim::Tests
