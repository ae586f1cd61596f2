#pragma once
// Shared fixture of the presentation tests: an engine world stepped frame by frame on a virtual
// clock, the types registered, a fresh addressable catalogue, and helpers to register templates.
#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/addressables/addressables.h"
#include "platform/engine/object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/preferences.h"
#include "presentation/presentation_types.h"
#include "services/core/services_manager.h"
#include "platform/runtime/thread_pool.h"
#include "support/engine_world.h"

namespace presentationtest {

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() {
        Quorim::RegisterPresentationTypes();
        engine::Addressables::ResetForTests();
        Quorim::ServicesManager::Instance().ResetForTests();
    }
    ~PresentationTest() override {
        if (::testing::Test::HasFailure())
            for (auto& e : env.log().Entries()) std::fprintf(stderr, "  log %d: %s\n", static_cast<int>(e.type), e.message.c_str());
        Quorim::ServicesManager::Instance().ResetForTests();
        engine::Addressables::ResetForTests();
    }
    // An object template at `address` built from a JSON object node.
    static void AddTemplate(const std::string& address, nlohmann::json node) {
        engine::Addressables::Entry e;
        e.address = address;
        e.kind = "Template";
        auto prefab = std::make_shared<engine::Prefab>(address, std::move(node));
        e.factory = [prefab] { return prefab; };
        engine::Addressables::Register(e);
    }
    static void AddClip(const std::string& address, float length, const std::string& guid = "") {
        engine::Addressables::Entry e;
        e.address = address;
        e.kind = "AudioClip";
        e.length = length;
        e.guid = guid;
        engine::Addressables::Register(e);
    }
    // Lets background error handlers (pool threads) finish.
    static void DrainBackground() { rt::Pool().WaitIdle(); }
    void Frame(double dt = 1.0 / 60) { env.Frame(dt); }
    void Frames(int n, double dt = 1.0 / 60) { env.Frames(n, dt); }
    // Frames until the task ends (at most n).
    template <class T> void RunUntil(const T& task, int n = 120) {
        for (int i = 0; i < n && !task.IsCompleted(); ++i) Frame();
    }

    testsupport::EngineWorld env;
};

}  // namespace presentationtest
