#include "audio/SoundMusicController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(SoundMusicController)

namespace {
// Until the audio layer plays them, requests are logged at debug level and recorded.
void Note(SoundMusicController& c, const std::string& what) {
    c.requests.push_back(what);
    Platform::Log::Debug("sound: " + what);
}
}  // namespace

void SoundMusicController::Awake() {
    if (!instance) instance = this;
}

void SoundMusicController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundMusicController::Fields(Platform::FieldVisitor& f) {
    f("clipClick", clipClick);
    f("clipWin", clipWin);
    f("clipWinHal", clipWinHal);
    f("clipLose", clipLose);
    f("clipLoseHal", clipLoseHal);
    f("clipTouchEnemy", clipTouchEnemy);
    f("clipTouchEnemyHal", clipTouchEnemyHal);
    f("clipLaughNormal", clipLaughNormal);
    f("clipStretch", clipStretch);
    f("clipConfetti", clipConfetti);
    f("clipAlarm", clipAlarm);
    f("clipClockFast", clipClockFast);
    f("clipClockSlow", clipClockSlow);
    f("clipTimeOffer", clipTimeOffer);
    f("clipBgMusicBegin", clipBgMusicBegin);
    f("clipBgMusicGameplay", clipBgMusicGameplay);
}

float SoundMusicController::ClipLength(const std::string& /*clip*/) {
    return 0.0f;
}

void SoundMusicController::PlaySoundClickButton() {
    Note(*this, "PlaySoundClickButton");
}
void SoundMusicController::PlaySoundStretch() {
    Note(*this, "PlaySoundStretch");
}
void SoundMusicController::PlaySoundLaughWin() {
    Note(*this, "PlaySoundLaughWin");
}
void SoundMusicController::PlaySoundWin() {
    Note(*this, "PlaySoundWin");
}
void SoundMusicController::PlaySoundConfetti() {
    Note(*this, "PlaySoundConfetti");
}
void SoundMusicController::PlaySoundAlarm() {
    Note(*this, "PlaySoundAlarm");
}
void SoundMusicController::PlaySoundTouchEnemy() {
    Note(*this, "PlaySoundTouchEnemy");
}
void SoundMusicController::PlaySoundLose() {
    Note(*this, "PlaySoundLose");
}
void SoundMusicController::PlaySoundTimeOffer() {
    Note(*this, "PlaySoundTimeOffer");
}
void SoundMusicController::PlaySoundClockSlow() {
    Note(*this, "PlaySoundClockSlow");
}
void SoundMusicController::PlaySoundClockFast() {
    Note(*this, "PlaySoundClockFast");
}
void SoundMusicController::StopSoundClock() {
    Note(*this, "StopSoundClock");
}
void SoundMusicController::StopSound() {
    Note(*this, "StopSound");
}

void SoundMusicController::PlaySound(const std::string& audioClip, bool /*loop*/, float /*volumn*/) {
    if (audioClip.empty()) return;
    Note(*this, "PlaySound:" + audioClip);
}

void SoundMusicController::PlayMusic(const std::string& audioClip, bool /*loop*/, float /*volumn*/) {
    if (audioClip.empty()) return;
    Note(*this, "PlayMusic:" + audioClip);
}

void SoundMusicController::PlayMusicHome() {
    Note(*this, "PlayMusicHome");
}

void SoundMusicController::PlayMusicGameplay(const std::string& clipMusicGameplay) {
    Note(*this, "PlayMusicGameplay:" + clipMusicGameplay);
}

void SoundMusicController::StopMusic() {
    Note(*this, "StopMusic");
}

}  // namespace Assets::Larkspan::Script
