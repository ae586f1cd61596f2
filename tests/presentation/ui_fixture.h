/*
 * Runs the UI service on the project's real resources and puts the shared state back afterwards.
 * The constructor switches the resource root and drops cached settings, then a test calls StartUI
 * and, where it needs the start-up event, ServicesInitialized. The helpers that read popups and
 * the background go through `ui`, which is null until StartUI has run.
 */
#pragma once
// The UI service over the resources' catalogue and templates, with the audio service behind it.
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "platform/engine/prefab.h"
#include "platform/engine/resources.h"
#include "presentation/ui/samples/ui_service_samples.h"
#include "presentation/ui/ui_service.h"
#include "services/core/services_manager_events.h"

namespace presentationtest {

class UITest : public AudioTest {
protected:
    // The old root is saved in the initializer list, before the body replaces it, so that the
    // destructor can restore it.
    UITest() : previousRoot_(engine::Resources::Root()) {
        // The game's own resources: the catalogue, templates, audio catalogue and UI settings.
        engine::Resources::SetRoot(std::string(QR_SOURCE_DIR) + "/resources");
        engine::Resources::UnloadAll();
        engine::Addressables::ResetForTests();
        // Settings instances are static and could carry over from an earlier test, so they are
        // cleared after the root changes.
        Quorim::AudioServiceSettings::SetInstance(nullptr);
        Quorim::UIServiceSettings::SetInstance(nullptr);
    }
    ~UITest() override {
        Quorim::UIServiceSettings::SetInstance(nullptr);
        // The event is static too: handlers left on it would be called in later tests, after their
        // objects are gone.
        Quorim::ServicesManagerEvents::OnServicesInitialized().Clear();
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(previousRoot_);
    }
    Quorim::UIService& StartUI() {
        // Audio is registered before the UI service is initialized, so the UI can find it.
        StartAudio();
        ui = std::make_shared<Quorim::UIService>();
        auto wrapper = testsupport::RegisterService(ui, false);
        auto init = wrapper->InitializeService(-1);
        // Initialization is a task, so frames are run until it completes before the service is
        // handed out.
        RunUntil(init);
        EXPECT_TRUE(init.IsCompleted());
        return *ui;
    }
    // As the initializer does at the end of start-up.
    static void ServicesInitialized() {
        // The status is set before the event is raised, so a handler that checks it already sees
        // INITIALIZED.
        Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
        Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
    }
    void StartAudio() {
        audioService = std::make_shared<Quorim::AudioService>();
        testsupport::RegisterService(audioService);
    }
    void BuildSampleScene() {
        const std::string file = std::string(QR_SOURCE_DIR) + "/resources/Scenes/UIServiceSample.json";
        auto data = engine::loader::ReadJsonFile(file);
        env.world().BeginActivationBatch();
        engine::loader::BuildScene(env.world(), data, file);
        env.world().EndActivationBatch();
    }
    // The names of the popup container's children, in order.
    std::vector<std::string> PopupChildren() {
        std::vector<std::string> out;
        auto* c = ui->Root()->PopupContainer();
        for (int i = 0; i < c->childCount(); ++i) out.push_back(c->GetChild(i)->name());
        return out;
    }
    bool BackgroundOn() { return ui->Root()->BackgroundLayer()->gameObject()->activeSelf(); }
    // Log lines without their "[frame] " prefix, in order.
    std::vector<std::string> SampleLines() {
        std::vector<std::string> out;
        // Only lines that start with a bracket count: "[12] OnShowEnded" gives "OnShowEnded", and
        // other log lines are skipped.
        for (auto& m : env.log().Messages(engine::LogType::Log))
            if (!m.empty() && m[0] == '[') out.push_back(m.substr(m.find("] ") + 2));
        return out;
    }
    template <class Config> static std::shared_ptr<Config> New() { return std::make_shared<Config>(); }

    std::string previousRoot_;
    std::shared_ptr<Quorim::UIService> ui;
    std::shared_ptr<Quorim::AudioService> audioService;
};

}  // namespace presentationtest
