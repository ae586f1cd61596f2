// Render data (materials, particle systems, lines, scene settings) and audio (mixer, sources).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/rendering/line_renderer.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/render_settings.h"
#include "support/engine_world.h"

namespace {

using namespace engine;

// Render settings and listener state are static, so they are reset on both sides of a test. The
// world is a member: it exists before the constructor body runs and is destroyed after the
// destructor body, so both resets happen while it is alive.
class RenderingAudioTest : public ::testing::Test {
protected:
    RenderingAudioTest() {
        RenderSettings::Reset();
        AudioListener::Reset();
    }
    ~RenderingAudioTest() override {
        RenderSettings::Reset();
        AudioListener::Reset();
    }
    testsupport::EngineWorld w;
};

TEST_F(RenderingAudioTest, RendererCopiesItsMaterialsOnceAndLeavesTheSharedOnes) {
    auto bc1 = Material::Create("BC1");
    auto other = Material::Create("Skin");
    bc1->SetColor("_Color", Color::white());
    auto* a = GameObject::Create("A")->AddComponent<SkinnedMeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    // Both renderers share bc1, so a change that leaked out of the first one's copy would show in
    // bc1 and in the second renderer.
    a->set_sharedMaterials({bc1, other});
    b->set_sharedMaterial(bc1);

    // The first call gives the renderer its own copies, marked by "(Instance)" in the name; later
    // calls return those same copies.
    auto mine = a->materials();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->name(), "BC1 (Instance)");
    EXPECT_EQ(mine[1]->name(), "Skin (Instance)");
    EXPECT_EQ(a->materials()[0], mine[0]);  // copied once
    mine[0]->SetColor("_Color", Color::black());
    EXPECT_EQ(bc1->GetColor("_Color"), Color::white());
    EXPECT_EQ(b->sharedMaterial(), bc1);

    mine[1]->SetTexture("_MainTex", std::make_shared<Texture>(64, 64));
    mine[1]->SetFloat("_Intensity", 1.5f);
    EXPECT_EQ(mine[1]->mainTexture()->width, 64);
    EXPECT_FLOAT_EQ(mine[1]->GetFloat("_Intensity"), 1.5f);
    // An unset colour reads as clear and does not add the property.
    EXPECT_EQ(mine[1]->GetColor("_Missing"), Color::clear());
    EXPECT_FALSE(mine[1]->HasProperty("_Missing"));
}

TEST_F(RenderingAudioTest, ParticleSystemStatesCountsAndRestartOnReactivation) {
    auto* root = GameObject::Create("Fx");
    auto* ps = root->AddComponent<ParticleSystem>();
    auto* wave = GameObject::Create("Wave", root->transform())->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    ps->main.maxParticles = 5;
    ps->Emit(3);
    // The limit is 5, so 3 + 4 leaves 5 living particles, while the emitted count keeps the full
    // 7.
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->emittedCount(), 7);

    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    // Pausing the parent system pauses the one on the child object as well.
    EXPECT_FALSE(wave->isPlaying());
    ps->Stop(true, false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 5);  // stopping emits no more; the particles stay
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);

    // Wave has already played on awake, so the check below compares with this count and not with a
    // fixed number.
    int plays = wave->playCount();
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(wave->playCount(), plays + 1);

    wave->main.loop = false;
    wave->main.duration = 1;
    // 30 frames of 0.02 s are 0.6 s, short of the duration of 1 s; the next 25 bring it to 1.1 s,
    // past the end. The time counts from the reactivation above, which started the system again.
    w.Frames(30, 0.02);
    EXPECT_TRUE(wave->isPlaying());
    w.Frames(25, 0.02);
    EXPECT_FALSE(wave->isPlaying());
    EXPECT_TRUE(ps->isPlaying());  // loops
}

TEST_F(RenderingAudioTest, LinePointsAndSceneSettings) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->set_positionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(1, {4, 5, 6});
    line->SetPosition(2, {9, 9, 9});  // ignored
    EXPECT_EQ(line->GetPosition(1), Vector3(4, 5, 6));
    // Reading outside the points gives a zero vector, and the write to index 2 above did not make
    // the line longer.
    EXPECT_EQ(line->GetPosition(-1), Vector3());
    EXPECT_EQ(line->positionCount(), 2);

    RenderSettings::set_fog(true);
    RenderSettings::set_fogColor({1, 0, 0, 1});
    RenderSettings::set_skybox(Material::Create("Sky"));
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox()->name(), "Sky");
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(RenderingAudioTest, MixerGroupsMatchByPathAndParametersDriveVolumes) {
    auto mixer = AudioMixer::Create("OutputMixer");
    auto master = mixer->AddGroup("Master");
    auto music = mixer->AddGroup("Music", master.get());
    auto sfx = mixer->AddGroup("SFX", master.get());
    // The returned handle is dropped, yet the queries below still find "Ui": the mixer itself
    // keeps its groups alive.
    mixer->AddGroup("Ui", sfx.get());
    struct Case {
        const char* query;
        std::vector<std::string> names;
    };
    // A query has to match a whole name or path, and the result includes the groups below the
    // match: "SFX" brings "Ui" along, while the partial "Mus" and the empty query find nothing.
    // The order of the names is checked too.
    const Case cases[] = {
        {"Master", {"Master", "Music", "SFX", "Ui"}}, {"Music", {"Music"}}, {"SFX", {"SFX", "Ui"}},
        {"Master/SFX", {"SFX", "Ui"}},                 {"Mus", {}},         {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> got;
        for (auto* g : mixer->FindMatchingGroups(c.query)) got.push_back(g->name());
        EXPECT_EQ(got, c.names);
    }
    EXPECT_EQ(music->audioMixer(), mixer.get());

    // Ties the parameter name to the group's volume. Setting it writes volumeDb, and clearing it
    // brings back the 0 from before. A name that was not exposed is refused by both SetFloat and
    // GetFloat.
    mixer->ExposeVolume("musicVolume", music.get());
    float v = 1;
    EXPECT_TRUE(mixer->SetFloat("musicVolume", -80));
    EXPECT_TRUE(mixer->GetFloat("musicVolume", v));
    EXPECT_FLOAT_EQ(v, -80);
    EXPECT_FLOAT_EQ(music->volumeDb, -80);
    EXPECT_TRUE(mixer->ClearFloat("musicVolume"));
    EXPECT_FLOAT_EQ(music->volumeDb, 0);
    EXPECT_FALSE(mixer->SetFloat("sfxVolume", -3));
    EXPECT_FALSE(mixer->GetFloat("sfxVolume", v));
}

TEST_F(RenderingAudioTest, SourceAndListenerValuesAreClamped) {
    auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    struct Case {
        float in, volume, blend, listener;
    };
    // Volume, blend and listener volume are held between 0 and 1: -0.5 becomes 0 and 3 becomes 1.
    const Case cases[] = {{-0.5f, 0, 0, 0}, {0.4f, 0.4f, 0.4f, 0.4f}, {3, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        s->set_volume(c.in);
        s->set_spatialBlend(c.in);
        AudioListener::set_volume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.volume);
        EXPECT_FLOAT_EQ(s->spatialBlend(), c.blend);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener);
    }
    s->set_priority(999);
    EXPECT_EQ(s->priority(), 256);
    AudioListener::set_volume(0.5f);
    s->set_volume(0.8f);
    // The effective volume is the product of source and listener: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.4f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0);
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);  // muting keeps the volume
}

TEST_F(RenderingAudioTest, SourcePlaysItsClipToTheEndInRealTime) {
    auto* g = GameObject::Create("Music");
    auto* s = g->AddComponent<AudioSource>();  // plays on awake, but has no clip yet
    EXPECT_FALSE(s->isPlaying());
    s->clip = AudioClip::Create("theme", 1.0f);
    s->PlayDelayed(0.5f);
    Time::set_timeScale(0);  // game time frozen: sound goes on
    w.Frames(70, 0.02);      // 1.4 s: 0.5 s delay + 0.9 s of clip
    EXPECT_TRUE(s->isPlaying());
    // The delay and the clip advance in frames of 0.02 s, so the position may be a frame short of
    // 0.9; the tolerance allows for that.
    EXPECT_NEAR(s->time(), 0.88f, 0.03f);
    AudioListener::set_pause(true);
    // One second passes, far more than the roughly 0.1 s left of the clip, so the source is still
    // playing only because the pause stops its time.
    w.Frames(50, 0.02);
    EXPECT_TRUE(s->isPlaying());
    AudioListener::set_pause(false);
    // 0.2 s more is enough to finish the clip once the pause is lifted.
    w.Frames(10, 0.02);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    // Two seconds, twice the clip's length, so a source that ignored loop would have stopped.
    w.Frames(100, 0.02);
    EXPECT_TRUE(s->isPlaying());
    // A one-shot sounds beside the clip: it neither replaces the clip nor adds to playCount.
    s->PlayOneShot(AudioClip::Create("click", 0.1f));
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_EQ(s->clip->name(), "theme");
    g->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // The play on awake counts even though there was no clip to play.
    EXPECT_EQ(s->playCount(), 3);  // on awake, delayed, looped
}

}  // namespace
