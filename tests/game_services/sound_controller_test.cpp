/*
 * Drives the sound controller of the services scene with shipped clips and checks which audio
 * source each play lands on, how music fades and what the sound setting does. Effects go to a pool
 * of nine sources, exclusive plays to a separate chain, and music to a source of its own. Plays
 * return the source they used, or null when nothing was started, and the event log shows which
 * clips really began.
 */
#include "game/ui/ui_services.h"
#include "platform/scene/resources.h"
#include "services_world.h"

using namespace game;
using platform::AudioClip;
using platform::AudioSource;
using platform::Resources;

namespace {

class SoundTest : public ServicesWorld {
protected:
    // The controller exists only once Start() has loaded the scene, so it is fetched after that. A
    // failed assertion here keeps the test body from running with a null `sound`.
    void SetUp() override {
        ServicesWorld::SetUp();
        Start();
        sound = SoundController::Instance();
        ASSERT_TRUE(sound);
        GlobalController::IsSoundOn = true;
    }
    void TearDown() override {
        // The flag is static and outlives the fixture, so it is put back for the tests that
        // follow.
        GlobalController::IsSoundOn = false;
        ServicesWorld::TearDown();
    }
    static AudioClip* Clip(const std::string& name) {
        return Resources::Load<AudioClip>("Sounds/" + name);
    }
    SoundController* sound = nullptr;
};

}  // namespace

TEST_F(SoundTest, EffectsTakeTheFirstIdlePoolSourceAndTheNinthIsTakenOverWhenAllPlay) {
    AudioClip* longClip = Clip("MusicStealth");
    std::vector<AudioSource*> started;
    // No frame passes between these calls, so each source is still busy at the next one: the first
    // play takes efxSource1 and the ninth efxSource9.
    for (int i = 0; i < 9; ++i) started.push_back(sound->PlaySingle(longClip));
    EXPECT_EQ(started.front(), sound->efxSource1.get());
    EXPECT_EQ(started.back(), sound->efxSource9.get());
    AudioSource* tenth = sound->PlaySingle(Clip("Coin"));
    EXPECT_EQ(tenth, sound->efxSource9.get());
    EXPECT_EQ(tenth->clip.get(), Clip("Coin"));
    EXPECT_TRUE(sound->efxSource8->isPlaying());
    EXPECT_EQ(sound->PlaySingle(nullptr), nullptr);

    // The looping alarm ends after its pass once released.
    sound->StopAllSounds();
    AudioSource* alarm = sound->PlaySingle(Clip("Alarm"), 1, true, 1);
    sound->StopLoopSound(Clip("Alarm"));
    EXPECT_FALSE(alarm->loop);
}

TEST_F(SoundTest, TheExclusiveChainStartsALoopOnceAndItsLastSourceServesTimedPlays) {
    AudioClip* saw = Clip("Saw");
    AudioSource* first = sound->PlaySingleExclusive(saw, 1, true, 1);
    EXPECT_EQ(first, sound->ExclusiveSource.get());
    // The loop is already running, so a second request for it starts nothing. The same clip
    // without looping is not held back and moves on to the next source in the chain.
    EXPECT_EQ(sound->PlaySingleExclusive(saw, 1, true, 1), nullptr);
    EXPECT_EQ(sound->PlaySingleExclusive(saw, 1, false, 1), sound->ExclusiveSource1.get());

    // Both timed plays land on the last source, so the second replaces the first's clip even while
    // that one is still waiting.
    AudioSource* shot = sound->PlaySingleDelay(Clip("Laser"), 0.1f, 0, 1, false, 1);
    AudioSource* blast = sound->PlaySingleDelay(Clip("Explosion"), 0.15f, 0, 1, false, 1);
    EXPECT_EQ(shot, sound->ExclusiveSource4.get());
    EXPECT_EQ(blast, shot);
    EXPECT_EQ(blast->clip.get(), Clip("Explosion"));
    EXPECT_TRUE(blast->isPlaying());  // waiting counts as playing
    AudioSource* late = sound->PlayAtSpecificTime(Clip("Win"), 0.5f);
    EXPECT_EQ(late, sound->ExclusiveSource4.get());
    EXPECT_NEAR(late->time(), 0.5f, 1e-4f);
}

TEST_F(SoundTest, AFadeOutWithRevertStopsTheMusicAndPutsTheVolumeBack) {
    AudioClip* track = Clip("MusicChase");
    ASSERT_EQ(sound->PlayMusic(track, true), sound->musicSource.get());
    sound->musicSource->volume = 0.7f;
    sound->FadeMusic(0, 0.5f, true, -1);
    Seconds(0.25f);
    // Halfway through the 0.5 s fade from 0.7 the volume is about 0.35; the tolerance covers
    // roughly two frames of change.
    EXPECT_NEAR(sound->musicSource->volume, 0.35f, 0.05f);
    // Brings the total to 0.6 s, past the end of the fade.
    Seconds(0.35f);
    EXPECT_FALSE(sound->musicSource->isPlaying());
    EXPECT_EQ(sound->StoppedMusic.get(), track);
    EXPECT_FLOAT_EQ(sound->musicSource->volume, 0.7f);
    sound->ReplayMusic();
    EXPECT_TRUE(sound->musicSource->isPlaying());
    EXPECT_EQ(Events("music", "clip"), (std::vector<std::string>{"MusicChase", "MusicChase"}));
}

TEST_F(SoundTest, TheSoundSettingSilencesEverythingAtOnceAndGatesNewEffects) {
    AudioSource* alarm = sound->PlaySingle(Clip("Alarm"), 1, true, 1);
    sound->PlayMusic(Clip("MusicStealth"), true);
    sound->FadeMusic(1, 0.5f, false, 0);
    GlobalController::IsSoundOn = false;
    UiServices::SetSoundOn(false);
    Seconds(0.6f);
    EXPECT_TRUE(alarm->mute);                  // still running for its caller to stop
    EXPECT_EQ(sound->musicSource->volume, 0);  // the fade in was ended
    EXPECT_EQ(sound->PlaySingle(Clip("Coin")), nullptr);
    EXPECT_EQ(sound->PlaySingleExclusive(Clip("Coin")), nullptr);
    UiServices::PlayButtonSound(nullptr);
    sound->StopMusic();
    // Neither unmuting nor starting music may bring the volume back while the setting is off.
    sound->Unmute();
    sound->PlayMusic(Clip("MusicStealth"), true);  // starts, silent
    EXPECT_TRUE(sound->musicSource->isPlaying());
    EXPECT_EQ(sound->musicSource->volume, 0);

    GlobalController::IsSoundOn = true;
    UiServices::SetSoundOn(true);
    EXPECT_FALSE(alarm->mute);
    EXPECT_EQ(sound->musicSource->volume, 1);
    UiServices::PlayButtonSound(nullptr);  // a button without its own sound
    // The coin and the button pressed while sound was off left no event; only the alarm before and
    // the button after are listed.
    EXPECT_EQ(Events("sound", "clip"), (std::vector<std::string>{"Alarm", "Button"}));
}
