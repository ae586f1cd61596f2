// The audio service: volumes and their persistence, groups, categories, music fades and the
// pooled sound effects, all in virtual time.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "services/core/services_manager.h"

namespace {

using presentationtest::AudioTest;
using Quorim::AudioService;
using Quorim::ClipId;

// Each floor is a small positive number because log10(0) is not finite: master stops at 0.001,
// music and effects at 0.0001. Values above 1 are cut to 1.
TEST_F(AudioTest, VolumesAreClampedWrittenToTheMixerInDecibelsAndPersisted) {
    AudioService& audio = Start();
    struct Case {
        const char* what;
        // Member pointers let one loop drive three setter and getter pairs.
        void (AudioService::*set)(float);
        float (AudioService::*get)() const;
        const char* parameter;
        const char* pref;
        // The setter gets value; the getter and the preference must both give stored; db is 20 *
        // log10(stored), so 0.001 gives -60, 0.0001 gives -80 and 1 gives 0.
        float value, stored, db;
    } cases[] = {
        {"master 0", &AudioService::SetVolume, &AudioService::Volume, "masterVolume", "MASTER_VOLUME", 0, 0.001f, -60},
        {"music 0", &AudioService::SetMusicVolume, &AudioService::MusicVolume, "musicVolume", "MUSIC_VOLUME", 0, 0.0001f, -80},
        {"sfx 0", &AudioService::SetSfxVolume, &AudioService::SfxVolume, "sfxVolume", "SFX_VOLUME", 0, 0.0001f, -80},
        {"master 2", &AudioService::SetVolume, &AudioService::Volume, "masterVolume", "MASTER_VOLUME", 2, 1, 0},
        {"music 0.5", &AudioService::SetMusicVolume, &AudioService::MusicVolume, "musicVolume", "MUSIC_VOLUME", 0.5f, 0.5f,
         20 * std::log10(0.5f)},
    };
    // The rows share one service, so the last music row leaves 0.5 behind for the group check and
    // the restart below.
    for (auto& c : cases) {
        (audio.*c.set)(c.value);
        EXPECT_FLOAT_EQ((audio.*c.get)(), c.stored) << c.what;
        EXPECT_NEAR(MixerValue(c.parameter), c.db, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(c.pref), c.stored) << c.what;
    }
    EXPECT_NEAR(mixer->FindGroupByPath("Master/Music")->volumeDb, 20 * std::log10(0.5f), 1e-4);

    // A restart reads them back; a stored value outside 0..1 is brought into range.
    audio.SetSfxVolume(0.25f);
    ASSERT_TRUE(engine::Preferences::Save());
    // Set after Save(), so it exists in memory alone. Reload() below discards it and brings back
    // the saved 0.5.
    engine::Preferences::SetFloat("MUSIC_VOLUME", 7.5f);
    audio.ResetService();
    Frame();
    engine::Preferences::Reload();
    // This one comes after the reload, so the new service does meet it at its start and lifts it
    // to the master floor.
    engine::Preferences::SetFloat("MASTER_VOLUME", -3);
    Quorim::ServicesManager::Instance().ResetForTests();
    // Start() replaces the fixture's service pointer, so from here on use again and not audio.
    AudioService& again = Start();
    EXPECT_FLOAT_EQ(again.SfxVolume(), 0.25f);
    EXPECT_FLOAT_EQ(again.MusicVolume(), 0.5f) << "the unsaved 7.5 was never stored";
    EXPECT_FLOAT_EQ(again.Volume(), 0.001f);
    EXPECT_NEAR(MixerValue("masterVolume"), -60, 1e-4);
}

TEST_F(AudioTest, GroupsPickRoundRobinFromTheSecondClipAndDuplicateIdsKeepTheFirst) {
    AddCatalogueClip("ui", "a", 0.1f);
    AddCatalogueClip("ui", "b", 0.1f);
    AddCatalogueClip("ui", "c", 0.1f);
    // The id "a" is already taken by the "ui" category. Start() logs one error for it and goes on.
    AddCatalogueClip("other", "a", 0.9f);
    Quorim::AudioGroup group;
    group.Id = "taps";
    group.RandomOrder = false;
    group.Clips = {"a", "b", "c"};
    settings->_audioGroups.push_back(group);
    Quorim::AudioGroup single;
    single.Id = "one";
    single.RandomOrder = false;
    single.Clips = {"c"};
    settings->_audioGroups.push_back(single);
    Start();
    EXPECT_EQ(env.log().Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(env.log().Contains("You're trying to add the audioData a which already exist in another category"));
    // Comparing addresses proves that the lookup gives the "ui" entry itself and not the later one
    // with the same id.
    EXPECT_EQ(settings->GetClipById(ClipId("a")), &settings->_categories[0].Clips[0]);

    std::vector<std::string> picks;
    for (int i = 0; i < 4; ++i) picks.push_back(settings->GetClipByGroupId("taps").Id);
    // The position moves on before the pick: indexes 1, 2, 0, 1 of {"a", "b", "c"}.
    EXPECT_EQ(picks, (std::vector<std::string>{"b", "c", "a", "b"}));
    // With a single clip the step wraps back to the same index on both calls.
    EXPECT_EQ(settings->GetClipByGroupId("one").Id, "c");
    EXPECT_EQ(settings->GetClipByGroupId("one").Id, "c");
}

TEST_F(AudioTest, CategoriesLoadOnceAndReleaseTheirClips) {
    AddCatalogueClip("menu", "tap", 0.2f);
    AddCatalogueClip("menu", "swoosh", 0.3f);
    AudioService& audio = Start();
    int called = 0;
    audio.LoadClipsForCategory("menu", [&] { ++called; });
    // A first load finishes in a later frame, so the callback must not have run inside the call.
    EXPECT_EQ(called, 0);
    Frame();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(engine::Addressables::ReferenceCount("Audio/tap"), 1);
    // A category that is already loaded, like one that does not exist, calls back inside the call.
    // A caller waiting for the callback is therefore not left hanging in either case.
    audio.LoadClipsForCategory("menu", [&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(env.log().Contains("Trying to load an already loaded category: menu"));
    audio.LoadClipsForCategory("nope", [&] { ++called; });
    EXPECT_EQ(called, 3);
    EXPECT_TRUE(env.log().Contains("Tried to load a category that doesn't exist: nope"));

    audio.UnloadClipsForCategory("menu");
    // One unload is enough after two load requests, because the repeated request took no second
    // reference.
    EXPECT_EQ(engine::Addressables::ReferenceCount("Audio/tap"), 0);
    audio.UnloadClipsForCategory("menu");
    EXPECT_TRUE(env.log().Contains("Trying to unload a non loaded category: menu"));
}

TEST_F(AudioTest, MusicFadesInCrossFadesAndStopsInVirtualTime) {
    // The clip's own volume is the target of the fade: "theme" climbs to 0.8, while "race" keeps
    // the default and climbs to 1.
    AddCatalogueClip("music", "theme", 60).Volume = 0.8f;
    AddCatalogueClip("music", "race", 60);
    AudioService& audio = Start();
    auto* music = audio.Music();
    audio.PlayMusic(ClipId("theme"), 1.0f);
    // Loading takes some frames, so wait for the start, but for ten frames at most. A track that
    // does not start then fails the assertion instead of looping forever.
    for (int i = 0; i < 10 && !music->IsPlaying(); ++i) Frame();
    Frame();
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->PlayingClipId(), "theme");
    EXPECT_LT(music->Source()->volume(), 0.1f);
    Frames(30);
    // Half of the one-second fade has passed, so the volume is about 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(music->Source()->volume(), 0.4f, 0.05f);
    Frames(35);
    EXPECT_NEAR(music->Source()->volume(), 0.8f, 0.02f);
    const int plays = music->Source()->playCount();

    // The same track again does not reload; its fade starts over.
    audio.PlayMusic(ClipId("theme"), 1.0f);
    Frame();
    // An unchanged play count with a volume back near 0 shows that the source kept playing and
    // only the fade began anew.
    EXPECT_EQ(music->Source()->playCount(), plays);
    EXPECT_LT(music->Source()->volume(), 0.1f);
    Frames(70);

    // The two seconds are split into one second out and one second in. After 30 frames "theme" is
    // still the clip at half its volume, and "race" takes over only when the fade-out is done.
    audio.CrossFadeMusic(ClipId("race"), 2.0f);
    Frames(30);
    EXPECT_EQ(music->PlayingClipId(), "theme");
    EXPECT_NEAR(music->Source()->volume(), 0.4f, 0.05f) << "half way through the fade-out";
    Frames(40);
    EXPECT_EQ(music->PlayingClipId(), "race");
    Frames(70);
    EXPECT_NEAR(music->Source()->volume(), 1.0f, 0.02f);

    audio.StopMusic(0);
    Frames(2);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->PlayingClipId(), "");

    audio.PlayMusic(ClipId("missing"), 0);
    // The unknown id is reported inside the call, with no frame in between.
    EXPECT_TRUE(env.log().Contains("Clip not found: missing"));
}

TEST_F(AudioTest, EffectsUsePooledHandlersThatFreeThemselvesWhenTheClipEnds) {
    AddCatalogueClip("sfx", "tap", 0.5f);
    AudioService& audio = Start();
    std::vector<int> ids;
    // The pool starts with 10 handlers, the count the next test sees. The eleventh overlapping
    // play finds none free, so the pool grows by one and the new handler gets id 10.
    for (int i = 0; i < 11; ++i) ids.push_back(audio.PlaySfx(ClipId("tap")));
    EXPECT_EQ(ids.back(), 10);
    EXPECT_EQ(audio.Sfx()->HandlerCount(), 11u);
    Frames(2);
    auto* h = audio.Sfx()->GetAudioClipHandlerById(3);
    ASSERT_TRUE(h->IsAlive);
    EXPECT_TRUE(h->GetAudioSource()->isPlaying());
    // A handler stays busy 0.1 s longer than its clip: 0.5 + 0.1 = 0.6.
    EXPECT_FLOAT_EQ(h->Duration(), 0.6f);
    EXPECT_EQ(h->gameObject()->name(), "tap");

    audio.UpdatePlayingClipVolume(3, 5);  // clamped to 1
    EXPECT_FLOAT_EQ(h->GetAudioSource()->volume(), 1.0f);
    // Enough frames to outlast the 0.6 s, so all eleven handlers are free afterwards.
    Frames(40);
    EXPECT_FALSE(h->IsAlive);
    EXPECT_FALSE(h->gameObject()->activeSelf());
    // The pool never shrinks; freed handlers are taken again first.
    EXPECT_EQ(audio.PlaySfx(ClipId("tap")), 0);
    EXPECT_EQ(audio.Sfx()->HandlerCount(), 11u);

    // A volume change for a handler whose clip ended is ignored with a warning.
    env.log().Clear();
    // Handler 5 ended with the rest; only handler 0 has been taken again.
    audio.UpdatePlayingClipVolume(5, 0.5f);
    EXPECT_EQ(env.log().Count(engine::LogType::Warning), 1u);

    EXPECT_EQ(audio.PlaySfx(ClipId("ghost")), -1);
    EXPECT_TRUE(env.log().Contains("Clip not found : ghost"));
    // The eleven finished plays gave back their loads, and the unknown clip holds none.
    EXPECT_EQ(engine::Addressables::LiveHandleCount(), 1u) << "only the playing handler's load is held";
}

TEST_F(AudioTest, TheChanceToTriggerIsADrawFromZeroToNinetyNine) {
    // A chance of 0 is not silence. The draw runs from 0 to 99 and a draw of 0 still passes, so
    // about 4 of the 400 plays sound.
    AddCatalogueClip("sfx", "rare", 0.5f).ChanceToTrigger = 0;
    AudioService& audio = Start();
    int sounded = 0;
    // The fixed seed makes the draws, and so the count, the same on each run.
    engine::Random::InitState(7);
    for (int i = 0; i < 400; ++i) {
        int id = audio.PlaySfx(ClipId("rare"));
        // A silent play also returns a valid id, so only IsAlive tells whether it sounded.
        if (audio.Sfx()->GetAudioClipHandlerById(id)->IsAlive) {
            ++sounded;
            // Stopping at once frees the handler, so the pool has no reason to grow past its first
            // 10.
            audio.StopPlayingSfx(id);
        }
    }
    EXPECT_GT(sounded, 0);
    EXPECT_LT(sounded, 16) << "about 1 in 100";
    EXPECT_EQ(audio.Sfx()->HandlerCount(), 10u) << "silent plays keep their handler free";
}

}  // namespace
