#pragma once
// Plays the game's music and sound effects, gated by the Sound and Music settings; reached through
// `instance`. Clips are sound asset paths set in the scene. Each effect plays on a fresh child source copied
// from `audioSourceSound` that removes itself when its clip ends; music plays on `audioSourceMusic`.

#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Assets::Larkspan::Script {

class SoundMusicController : public Platform::Component {
  public:
    static inline SoundMusicController* instance = nullptr;  // the first controller created

    std::string clipClick, clipWin, clipWinHal, clipLose, clipLoseHal, clipTouchEnemy, clipTouchEnemyHal;
    std::vector<std::string> clipLaughNormal;  // one chosen at random at a win
    std::string clipStretch, clipConfetti, clipAlarm, clipClockFast, clipClockSlow, clipTimeOffer;
    std::string clipLocked;                        // a press on something not open yet
    std::string clipBgMusicBegin;                  // home music
    std::vector<std::string> clipBgMusicGameplay;  // the gameplay playlist, in order

    Platform::Ref<Platform::AudioSource> audioSourceMusic;  // the one music source; none: no music
    Platform::Ref<Platform::AudioSource> audioSourceSound;  // template of every effect source
    std::vector<Platform::Ref<Platform::AudioSource>> listAudioSource;  // effect sources that may still play
    Platform::Ref<Platform::AudioSource> clockSource;                   // the running clock loop, if any
    bool musicGameplayNormal = false;                                   // the gameplay playlist is running

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Length of a clip in seconds; 0 for an absent, missing or broken clip.
    static float ClipLength(const std::string& clip);

    void PlaySoundClickButton();
    void PlaySoundLocked();
    void PlaySoundStretch();
    void PlaySoundLaughWin();
    void PlaySoundWin();
    void PlaySoundConfetti();
    void PlaySoundAlarm();
    void PlaySoundTouchEnemy();  // at volume 2, played as full volume
    void PlaySoundLose();
    void PlaySoundTimeOffer();
    void PlaySoundClockSlow();
    // Starts the one clock loop (an earlier one stops).
    void PlaySoundClockFast();
    void StopSoundClock();
    // Stops and removes every effect source, the clock loop included.
    void StopSound();
    // Nothing while Sound is off or for an empty clip. A looping effect lives until StopSound.
    void PlaySound(const std::string& audioClip, bool loop, float volumn);

    // Sets the music source's clip, loop and volume; it plays only while Music is on. A looping clip that
    // is already playing goes on (only its volume changes).
    void PlayMusic(const std::string& audioClip, bool loop, float volumn);
    void PlayMusicHome();
    // A level's own track, or the gameplay playlist when the clip is empty (unless it runs already).
    void PlayMusicGameplay(const std::string& clipMusicGameplay);
    void StopMusic();

    // Every request since start, one name each ("PlaySoundAlarm", "PlaySound:<clip>"): a test hook that
    // keeps the latest few thousand.
    std::vector<std::string> requests;

  private:
    void Note(const std::string& what);
    // The seasonal clip while the current series is not the normal one.
    const std::string& Seasonal(const std::string& normal, const std::string& seasonal) const;
    // A new effect source, a child of this object with the template's settings.
    Platform::AudioSource* NewEffectSource();
    void StartPlaylist();
    // Ends a running playlist; the music source keeps its track.
    void EndPlaylist();
    // The gameplay playlist: each track once in turn, for its length of game time, round and round.
    Platform::Routine ChangeMusicGameplay();

    Platform::RoutineHandle playlist_;
    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace Assets::Larkspan::Script
