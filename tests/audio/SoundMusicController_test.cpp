// The sound controller's rules over a recording backend: which clip plays, how loud, for how long,
// the settings that silence it, the clock loop and the gameplay playlist.
#include <gtest/gtest.h>

#include <set>

#include "AudioTestKit.h"
#include "audio/SoundMusicController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Haptics.h"
#include "progress/VariableController.h"

using namespace Platform;
using ::Assets::Larkspan::Script::EventType;
using ::Assets::Larkspan::Script::SoundMusicController;
using VC = ::Assets::Larkspan::Script::VariableController;
using Op = AudioCall::Op;

namespace {

// Calls the controller's play and stop methods and judges them by the calls the backend recorded,
// the sources under the controller and the clip its music source holds. SetUp writes clips of
// known length, builds the controller with its two child sources and assigns the clips. Kit::Run
// then moves game time on, which is what brings the removal of finished effects and the playlist's
// next track due. Checks made without a Run in between see the state straight after the call. The
// scene tests at the end build the controller from JSON instead.
struct Clip {
    const char* name;
    double seconds;
};
// The run times in the tests are worked out from these lengths: a click ends after 0.25 s, and the
// three tracks make a round of 0.5 + 0.7 + 0.3 = 1.5 s. Changing one means checking the tests that
// use it.
constexpr Clip kClips[] = {{"click", 0.25},  {"stretch", 0.4},    {"win", 1.0},        {"win_hal", 1.2},
                           {"lose", 0.9},    {"lose_hal", 1.1},   {"touch", 0.3},      {"touch_hal", 0.35},
                           {"laugh_1", 0.6}, {"laugh_2", 0.7},    {"laugh_3", 0.8},    {"confetti", 0.5},
                           {"alarm", 0.6},   {"clock_fast", 1.0}, {"clock_slow", 2.0}, {"time_offer", 0.5},
                           {"home", 3.0},    {"level", 2.0},      {"track_1", 0.5},    {"track_2", 0.7},
                           {"track_3", 0.3}, {"locked", 0.2}};

std::string P(const std::string& name) {
    return "sounds/" + name + ".wav";
}

// Builds the controller by hand, with the music source and the effect template as its direct
// children, which is what ChildSources counts on. The pointers c and music do not own their
// components and are valid only while the game objects live.
class SoundController : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const Clip& c : kClips) kit.Put(P(c.name), AudioTest::Wav(c.seconds));
        GameObject* root = GameObject::Create("Sound");
        GameObject* musicObject = GameObject::Create("Music");
        musicObject->transform().SetParent(&root->transform(), false);
        music = musicObject->AddComponent<AudioSource>();
        // Makes the source play through the backend's music calls instead of its effect calls.
        music->music = true;
        // Reaches the backend in milliseconds, as the 300 that the home music test expects.
        music->fadeSeconds = 0.3f;
        GameObject* templateObject = GameObject::Create("Template");
        templateObject->transform().SetParent(&root->transform(), false);
        auto* effectTemplate = templateObject->AddComponent<AudioSource>();

        c = root->AddComponent<SoundMusicController>();
        // The clips are assigned before any frame runs, because the controller readies its
        // interface sounds when it starts in the first frames.
        c->clipClick = P("click");
        c->clipStretch = P("stretch");
        c->clipWin = P("win");
        c->clipWinHal = P("win_hal");
        c->clipLose = P("lose");
        c->clipLoseHal = P("lose_hal");
        c->clipTouchEnemy = P("touch");
        c->clipTouchEnemyHal = P("touch_hal");
        c->clipLaughNormal = {P("laugh_1"), P("laugh_2"), P("laugh_3")};
        c->clipConfetti = P("confetti");
        c->clipLocked = P("locked");
        c->clipAlarm = P("alarm");
        c->clipClockFast = P("clock_fast");
        c->clipClockSlow = P("clock_slow");
        c->clipTimeOffer = P("time_offer");
        c->clipBgMusicBegin = P("home");
        c->clipBgMusicGameplay = {P("track_1"), P("track_2"), P("track_3")};
        c->audioSourceMusic = music;
        c->audioSourceSound = effectTemplate;
    }

    // Holds what was recorded since the test began or since it last cleared the calls, in the
    // order played.
    std::vector<AudioCall> Effects() const { return kit.backend->CallsOf(Op::PlayEffect); }
    // Lists a track once for each start, so a restart shows up as a repeated name.
    std::vector<std::string> MusicClips() const {
        std::vector<std::string> out;
        for (const AudioCall& call : kit.backend->CallsOf(Op::PlayMusic)) out.push_back(call.clip);
        return out;
    }
    size_t ChildSources() const {
        // One vector gathers the sources of all the children, so the count relies on GetComponents
        // adding to what is there. With the music source, the template and one click it holds 3,
        // and the result is 1.
        std::vector<AudioSource*> sources;
        // Objects already marked for destruction are left out, as they can stay in the hierarchy
        // until the frame ends.
        for (Transform* child : c->transform().children())
            if (!child->gameObject().destroyPending()) child->gameObject().GetComponents(sources);
        return sources.size() - 2;  // less the music source and the template
    }

    AudioTest::Kit kit;
    SoundMusicController* c = nullptr;
    AudioSource* music = nullptr;
};

}  // namespace

TEST_F(SoundController, EachEffectPlaysItsClip) {
    struct Case {
        // A plain function pointer is enough, since the lambdas below capture nothing and are
        // handed the controller.
        void (*play)(SoundMusicController&);
        const char* clip;
        float volume;
        bool loop;
    } cases[] = {
        {[](SoundMusicController& s) { s.PlaySoundClickButton(); }, "click", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundStretch(); }, "stretch", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundWin(); }, "win", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundConfetti(); }, "confetti", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundAlarm(); }, "alarm", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundTouchEnemy(); }, "touch", 2, false},
        {[](SoundMusicController& s) { s.PlaySoundLose(); }, "lose", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundTimeOffer(); }, "time_offer", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundLocked(); }, "locked", 1, false},
        {[](SoundMusicController& s) { s.PlaySoundClockSlow(); }, "clock_slow", 1, true},
        {[](SoundMusicController& s) { s.PlaySoundClockFast(); }, "clock_fast", 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clip);
        // Clearing the record lets each case expect exactly one play, whatever the cases before it
        // did.
        kit.backend->calls.clear();
        k.play(*c);
        auto plays = Effects();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].clip, P(k.clip));
        EXPECT_FLOAT_EQ(plays[0].volume, k.volume);
        EXPECT_EQ(plays[0].loop, k.loop);
    }
    // No frame has run, so no effect has reached its end and the sources of all eleven cases are
    // still there.
    EXPECT_EQ(c->listAudioSource.size(), std::size(cases));
    EXPECT_EQ(ChildSources(), std::size(cases));
}

TEST_F(SoundController, TheInterfaceSoundsAreReadiedBeforeTheirFirstPlay) {
    AudioTest::Kit::Run(0.05);  // the controller starts
    // A set, so neither the order of the preloads nor a repeated one matters.
    std::set<std::string> readied;
    for (const AudioCall& call : kit.backend->CallsOf(Op::Preload)) readied.insert(call.clip);
    EXPECT_EQ(readied, (std::set<std::string>{P("click"), P("locked")}));
    EXPECT_TRUE(Effects().empty());  // readied, not played
}

TEST_F(SoundController, SeasonalSeriesUsesTheSeasonalClips) {
    // Set after the controller was built: the series is looked up when a sound is played, not once
    // at the start.
    VC::SetCurrentMapType(EventType::halloween);
    c->PlaySoundWin();
    c->PlaySoundLose();
    c->PlaySoundTouchEnemy();
    c->PlaySoundClickButton();  // no seasonal variant
    auto plays = Effects();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].clip, P("win_hal"));
    EXPECT_EQ(plays[1].clip, P("lose_hal"));
    EXPECT_EQ(plays[2].clip, P("touch_hal"));
    EXPECT_FLOAT_EQ(plays[2].volume, 2.0f);
    EXPECT_EQ(plays[3].clip, P("click"));
}

TEST_F(SoundController, LaughIsOneOfTheLaughs) {
    for (int i = 0; i < 40; ++i) c->PlaySoundLaughWin();
    std::set<std::string> heard;
    for (const AudioCall& call : Effects()) heard.insert(call.clip);
    std::set<std::string> laughs(c->clipLaughNormal.begin(), c->clipLaughNormal.end());
    EXPECT_EQ(Effects().size(), 40u);
    // std::includes needs sorted ranges, which the two sets provide.
    EXPECT_TRUE(std::includes(laughs.begin(), laughs.end(), heard.begin(), heard.end()));
    EXPECT_GE(heard.size(), 2u);  // 40 draws from three: all the same is about one in 10^18

    // With no laughs to draw from, the call must return without a play, so the count stays at 40.
    c->clipLaughNormal.clear();
    c->PlaySoundLaughWin();
    EXPECT_EQ(Effects().size(), 40u);
}

TEST_F(SoundController, SoundOffPlaysAndCreatesNothing) {
    VC::SetSound(false);
    c->PlaySoundClickButton();
    c->PlaySoundWin();
    c->PlaySoundClockFast();
    c->PlaySoundClockSlow();
    // The setting also holds for the general PlaySound, not just for the named effects.
    c->PlaySound(P("alarm"), false, 1.0f);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(c->listAudioSource.empty());
    EXPECT_FALSE(c->clockSource);
    // Silence alone would not be enough: no game object may be made for a muted sound either.
    EXPECT_EQ(ChildSources(), 0u);
}

// The clicks start at 0 and 0.1 s and so end at 0.25 and 0.35 s. The checks at 0.3 and 0.4 s fall
// just after each end, and a removal that took both at once would fail the first of them.
TEST_F(SoundController, OverlappingClicksEachEndAfterTheirLength) {
    c->PlaySoundClickButton();
    AudioTest::Kit::Run(0.1);
    c->PlaySoundClickButton();
    EXPECT_EQ(kit.backend->playing().size(), 2u);
    EXPECT_EQ(c->listAudioSource.size(), 2u);
    AudioTest::Kit::Run(0.2);  // the first click (0.25 s) is over, the second is not
    EXPECT_EQ(c->listAudioSource.size(), 1u);
    EXPECT_EQ(ChildSources(), 1u);
    AudioTest::Kit::Run(0.1);
    EXPECT_TRUE(c->listAudioSource.empty());
    EXPECT_EQ(ChildSources(), 0u);
    EXPECT_TRUE(kit.backend->playing().empty());
}

TEST_F(SoundController, RemovalWaitsForGameTime) {
    c->PlaySoundClickButton();
    Time::timeScale = 0.0f;
    // Frames are stepped directly because Run counts game seconds, and none pass at a time scale
    // of zero.
    for (int i = 0; i < 60; ++i) Engine::Instance().Frame(1.0 / 60.0);  // a real second, no game time
    EXPECT_EQ(c->listAudioSource.size(), 1u);
    Time::timeScale = 1.0f;
    // The click needs its 0.25 s of game time from here on, as the frozen second counted for
    // nothing.
    AudioTest::Kit::Run(0.3);
    EXPECT_TRUE(c->listAudioSource.empty());
}

TEST_F(SoundController, LoopingEffectLivesUntilStopSound) {
    c->PlaySound(P("alarm"), true, 1.0f);
    c->PlaySoundClickButton();
    // Long enough for the 0.6 s alarm to go round eight times, while the click played once is long
    // gone.
    AudioTest::Kit::Run(5.0);
    ASSERT_EQ(c->listAudioSource.size(), 1u);
    EXPECT_TRUE(c->listAudioSource[0]->isPlaying());
    c->StopSound();
    // The frame gives the destroyed objects time to leave before the sources are counted.
    AudioTest::Kit::Run(1.0 / 60.0);
    EXPECT_TRUE(c->listAudioSource.empty());
    EXPECT_EQ(ChildSources(), 0u);
    EXPECT_TRUE(kit.backend->playing().empty());
}

TEST_F(SoundController, ClockFastTwiceLeavesOneClock) {
    c->PlaySoundClockFast();
    c->PlaySoundClockFast();
    // Two calls may leave only one clock sounding; otherwise StopSoundClock, which has one
    // clockSource to go by, would leave the other ticking.
    EXPECT_EQ(kit.backend->playing().size(), 1u);
    // Three lengths of the 1.0 s clip: the clock loops and must not be removed at its end as a
    // single effect is.
    AudioTest::Kit::Run(3.0);
    ASSERT_TRUE(c->clockSource);
    EXPECT_TRUE(c->clockSource->isPlaying());
    EXPECT_EQ(ChildSources(), 1u);
    c->StopSoundClock();
    // The reference is empty straight after the call, with no frame in between.
    EXPECT_FALSE(c->clockSource);
    EXPECT_TRUE(kit.backend->playing().empty());
    c->StopSoundClock();  // nothing left to stop
}

TEST_F(SoundController, StopSoundStopsTheClockToo) {
    c->PlaySoundClockFast();
    c->PlaySoundWin();
    c->StopSound();
    // Playback and the clock reference are checked at once, the child objects only after a frame.
    EXPECT_TRUE(kit.backend->playing().empty());
    EXPECT_FALSE(c->clockSource);
    AudioTest::Kit::Run(1.0 / 60.0);
    EXPECT_EQ(ChildSources(), 0u);
}

TEST_F(SoundController, MissingClipLogsOnceAndStaysSilent) {
    c->clipClick = "sounds/missing.ogg";
    c->PlaySoundClickButton();
    c->PlaySoundClickButton();
    AudioTest::Kit::Run(0.1);
    // Two plays of the same missing file may write one line between them, so a sound played often
    // cannot flood the log.
    EXPECT_EQ(kit.LogLines("sounds/missing.ogg"), 1);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(c->listAudioSource.empty());  // a clip of no length is removed on the next frame
    // A clip with no name is turned away before a source is made, so the list is empty without
    // waiting for a frame.
    c->clipClick.clear();
    c->PlaySoundClickButton();
    EXPECT_TRUE(c->listAudioSource.empty());
}

TEST_F(SoundController, EffectsNeedNoTemplate) {
    // The template is optional: without it the effect still gets a source and plays.
    c->audioSourceSound = nullptr;
    c->PlaySoundWin();
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].clip, P("win"));
}

TEST_F(SoundController, HomeMusicLoopsAndIsNotRestarted) {
    c->PlayMusicHome();
    c->PlayMusicHome();
    auto plays = kit.backend->CallsOf(Op::PlayMusic);
    // The second call finds the home music already playing and must not send it to the backend
    // again, which would start it over.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, P("home"));
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[0].fadeMs, 300);
    c->StopMusic();
    EXPECT_EQ(kit.backend->CallsOf(Op::StopMusic).size(), 1u);
    EXPECT_EQ(kit.backend->musicClip(), "");
}

TEST_F(SoundController, NoMusicSourceNoMusic) {
    // The music calls have to cope with a null source, in the playlist as well as for a single
    // track.
    c->audioSourceMusic = nullptr;
    c->PlayMusicHome();
    c->PlayMusicGameplay(P("level"));
    c->PlayMusicGameplay("");
    c->StopMusic();
    // Longer than a whole round of 1.5 s, so a playlist routine started by mistake would have
    // reached each of its tracks.
    AudioTest::Kit::Run(2.0);
    EXPECT_TRUE(kit.backend->CallsOf(Op::PlayMusic).empty());
}

TEST_F(SoundController, MusicOffKeepsTheTrackSilentUntilSwitchedOn) {
    VC::SetMusic(false);
    c->PlayMusicGameplay(P("level"));
    EXPECT_TRUE(kit.backend->CallsOf(Op::PlayMusic).empty());
    // The source takes the clip even though nothing is sent to the backend.
    EXPECT_EQ(music->clip, P("level"));
    EXPECT_FALSE(c->musicGameplayNormal);
    // Switching music on in a level starts the playlist, not the level's own track.
    VC::SetMusic(true);
    c->PlayMusicGameplay("");
    EXPECT_TRUE(c->musicGameplayNormal);
    EXPECT_EQ(MusicClips(), std::vector<std::string>{P("track_1")});
    auto plays = kit.backend->CallsOf(Op::PlayMusic);
    // A playlist track does not loop, as the routine itself moves on to the next one.
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.2f);
}

TEST_F(SoundController, PlaylistPlaysInTurnAndRoundAgain) {
    c->PlayMusicGameplay("");
    c->PlayMusicGameplay("");   // already running: nothing
    AudioTest::Kit::Run(1.45);  // 0.5 + 0.7 + part of 0.3
    EXPECT_EQ(MusicClips(), (std::vector<std::string>{P("track_1"), P("track_2"), P("track_3")}));
    AudioTest::Kit::Run(0.1);  // the third track's 0.3 s are over at 1.5 s
    EXPECT_EQ(MusicClips(),
              (std::vector<std::string>{P("track_1"), P("track_2"), P("track_3"), P("track_1")}));
}

TEST_F(SoundController, PlaylistPlaysEvenWhileMusicIsOffAndStaysSilent) {
    c->PlayMusicGameplay("");
    VC::SetMusic(false);
    c->StopMusic();
    // The second track's turn runs from 0.5 to 1.2 s, so at 1.0 s it is the one held. The routine
    // goes by the tracks' lengths and not by whether they are heard.
    AudioTest::Kit::Run(1.0);
    EXPECT_EQ(MusicClips(), std::vector<std::string>{P("track_1")});
    EXPECT_EQ(music->clip, P("track_2"));  // the routine moved on; the source holds the next track
    EXPECT_TRUE(c->musicGameplayNormal);
}

TEST_F(SoundController, OwnTrackOrHomeMusicEndsThePlaylist) {
    c->PlayMusicGameplay("");
    AudioTest::Kit::Run(0.1);
    c->PlayMusicGameplay(P("level"));
    EXPECT_FALSE(c->musicGameplayNormal);
    // Time for two more rounds of the playlist: if its routine were still alive, its tracks would
    // show up after the level's.
    AudioTest::Kit::Run(3.0);
    EXPECT_EQ(MusicClips(), (std::vector<std::string>{P("track_1"), P("level")}));
    // The second music call is the level's own track, which loops, unlike those of the playlist.
    EXPECT_TRUE(kit.backend->CallsOf(Op::PlayMusic)[1].loop);

    c->PlayMusicGameplay("");  // a level without a track: the playlist from the start
    c->PlayMusicHome();
    // The home music comes before the first track's 0.5 s are over, so a second track in the
    // record would mean that the routine had survived.
    AudioTest::Kit::Run(3.0);
    EXPECT_EQ(MusicClips(), (std::vector<std::string>{P("track_1"), P("level"), P("track_1"), P("home")}));
}

TEST_F(SoundController, EmptyPlaylistIsMarkedRunningAndPlaysNothing) {
    c->clipBgMusicGameplay.clear();
    c->PlayMusicGameplay("");
    AudioTest::Kit::Run(1.0);
    // The flag tells that the playlist was chosen, not that something is heard. The frames run
    // above also show that a round over no tracks does not hang.
    EXPECT_TRUE(c->musicGameplayNormal);
    EXPECT_TRUE(kit.backend->CallsOf(Op::PlayMusic).empty());
}

TEST_F(SoundController, HapticPulsesFollowTheVibrateSetting) {
    VC::SetVibrate(true);
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(kit.LogLines("haptic pulse: success"), 1);
    VC::SetVibrate(false);
    Haptics::Play(Haptics::Kind::Success);
    // The shorter text matches a pulse of any kind, so the count staying at 1 shows that nothing
    // was added while the setting was off.
    EXPECT_EQ(kit.LogLines("haptic pulse"), 1);
    VC::SetVibrate(true);
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(kit.LogLines("haptic pulse"), 2);
}

TEST_F(SoundController, FirstControllerIsTheInstance) {
    EXPECT_EQ(SoundMusicController::instance, c);
    auto* second = GameObject::Create("Other")->AddComponent<SoundMusicController>();
    EXPECT_EQ(SoundMusicController::instance, c);
    // Destroying a controller that is not the instance must leave the instance alone; only the one
    // it points to may clear it.
    GameObject::Destroy(&second->gameObject());
    AudioTest::Kit::Run(1.0 / 60.0);
    EXPECT_EQ(SoundMusicController::instance, c);
    GameObject::Destroy(&c->gameObject());
    // Destruction takes effect during this frame, after which c may no longer be used.
    AudioTest::Kit::Run(1.0 / 60.0);
    EXPECT_EQ(SoundMusicController::instance, nullptr);
}

TEST(SoundControllerScene, ClipsAndSourcesAreAuthoredInTheScene) {
    AudioTest::Kit kit;
    kit.Put("sounds/click.wav", AudioTest::Wav(0.2));
    kit.Put("sounds/home.wav", AudioTest::Wav(1.0));
    // The scene also names OGG files that are not written here: they are only compared as field
    // values and never played.
    const char* scene = R"({
      "name": "Main",
      "objects": [{
        "name": "SoundMusicController",
        "components": [{"type": "SoundMusicController", "fields": {
          "clipClick": "sounds/click.wav", "clipBgMusicBegin": "sounds/home.wav",
          "clipLaughNormal": ["sounds/a.ogg", "sounds/b.ogg"], "clipBgMusicGameplay": ["sounds/t.ogg"],
          "audioSourceMusic": "./Music", "audioSourceSound": "./Sound"}}],
        "children": [
          {"name": "Music", "components": [{"type": "AudioSource", "fields": {"music": true, "fadeSeconds": 0.8}}]},
          {"name": "Sound", "components": [{"type": "AudioSource", "fields": {"volume": 0.5}}]}
        ]
      }]
    })";
    SceneLoader loader;
    ASSERT_TRUE(loader.Parse(scene, "Main.json")) << loader.error().ToString();
    // The order matters: the objects have to exist before Resolve can turn paths such as ./Music
    // into references, and the controller is looked up only after Activate.
    ASSERT_TRUE(loader.Create(Engine::Instance().activeScene()));
    ASSERT_TRUE(loader.Resolve()) << loader.error().ToString();
    loader.Activate();
    SoundMusicController* c = SoundMusicController::instance;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clipLaughNormal.size(), 2u);
    EXPECT_EQ(c->clipBgMusicGameplay, std::vector<std::string>{"sounds/t.ogg"});
    ASSERT_TRUE(c->audioSourceMusic);
    ASSERT_TRUE(c->audioSourceSound);
    c->PlaySoundClickButton();
    c->PlayMusicHome();
    auto effects = kit.backend->CallsOf(Op::PlayEffect);
    auto musics = kit.backend->CallsOf(Op::PlayMusic);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].clip, "sounds/click.wav");
    EXPECT_FLOAT_EQ(effects[0].volume, 1.0f);  // the call's volume over the template's
    ASSERT_EQ(musics.size(), 1u);
    // The 0.8 s in the scene's music source arrive as 800 ms, which shows that the controller uses
    // the source it was given.
    EXPECT_EQ(musics[0].fadeMs, 800);
}

TEST(SoundControllerScene, ThePrefabNamesOnlySoundsWeShip) {
    AudioTest::Kit kit;
    // Replaces the Kit's empty folder with the real assets. Platform is spelled out because a
    // global namespace Assets is visible as well, and the bare name would be ambiguous.
    Platform::Assets::SetRoot(LONGARM_ASSETS_DIR);
    SceneLoader loader;
    ASSERT_TRUE(
        loader.Parse(R"({"objects": [{"template": "prefabs/SoundMusicController.json"}]})", "Main.json"))
        << loader.error().ToString();
    ASSERT_TRUE(loader.Create(Engine::Instance().activeScene()));
    ASSERT_TRUE(loader.Resolve()) << loader.error().ToString();
    loader.Activate();
    SoundMusicController* c = SoundMusicController::instance;
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->audioSourceMusic && c->audioSourceSound);
    EXPECT_TRUE(c->audioSourceMusic->music);
    std::vector<std::string> clips = {
        c->clipClick,      c->clipWin,           c->clipWinHal,    c->clipLose,        c->clipLoseHal,
        c->clipTouchEnemy, c->clipTouchEnemyHal, c->clipStretch,   c->clipConfetti,    c->clipAlarm,
        c->clipClockFast,  c->clipClockSlow,     c->clipTimeOffer, c->clipBgMusicBegin};
    clips.insert(clips.end(), c->clipLaughNormal.begin(), c->clipLaughNormal.end());
    clips.insert(clips.end(), c->clipBgMusicGameplay.begin(), c->clipBgMusicGameplay.end());
    // The sizes are fixed because a list that loaded empty would add nothing to the loop below and
    // pass unnoticed.
    EXPECT_EQ(c->clipLaughNormal.size(), 3u);
    EXPECT_EQ(c->clipBgMusicGameplay.size(), 2u);
    for (const std::string& clip : clips) {
        SCOPED_TRACE(clip);
        // A length above zero needs a file that is there and can be read, so a misspelt name in
        // the prefab fails here under its own trace.
        EXPECT_GT(SoundMusicController::ClipLength(clip), 0.0f);
    }
    EXPECT_EQ(kit.LogLines("audio:"), 0);
}
