#pragma once
// Plays the game's music and sound effects; reached through `instance`. Clips are sound asset paths.
// This first version keeps the interface the game calls and logs each request; playback comes with audio.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace Assets::Larkspan::Script {

class SoundMusicController : public Platform::Component {
  public:
    static inline SoundMusicController* instance = nullptr;  // the first controller created

    std::string clipClick, clipWin, clipWinHal, clipLose, clipLoseHal, clipTouchEnemy, clipTouchEnemyHal;
    std::vector<std::string> clipLaughNormal;
    std::string clipStretch, clipConfetti, clipAlarm, clipClockFast, clipClockSlow, clipTimeOffer;
    std::string clipBgMusicBegin;
    std::vector<std::string> clipBgMusicGameplay;
    bool musicGameplayNormal = false;  // the gameplay playlist is running

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Length of a clip in seconds; 0 for an absent or unknown clip.
    static float ClipLength(const std::string& clip);

    void PlaySoundClickButton();
    void PlaySoundStretch();
    void PlaySoundLaughWin();
    void PlaySoundWin();
    void PlaySoundConfetti();
    void PlaySoundAlarm();
    void PlaySoundTouchEnemy();
    void PlaySoundLose();
    void PlaySoundTimeOffer();
    void PlaySoundClockSlow();
    void PlaySoundClockFast();
    void StopSoundClock();
    void StopSound();
    // Plays nothing for an empty clip.
    void PlaySound(const std::string& audioClip, bool loop, float volumn);

    void PlayMusic(const std::string& audioClip, bool loop, float volumn);
    void PlayMusicHome();
    // A level's own track, or the gameplay playlist when the clip is empty.
    void PlayMusicGameplay(const std::string& clipMusicGameplay);
    void StopMusic();

    // Every request since start, one name each ("PlaySoundAlarm", "PlaySound:<clip>"): a test hook.
    std::vector<std::string> requests;
};

}  // namespace Assets::Larkspan::Script
