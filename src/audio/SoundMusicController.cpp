/*
 * Turns named requests into playing audio sources, reading the player's settings at the moment of
 * each request. Most effects go through PlaySound, which creates a child source, lists it in
 * listAudioSource and schedules its removal; loops stay listed until they are stopped. All music
 * shares one source, and the ChangeMusicGameplay routine steps through the gameplay playlist on
 * it. Whatever puts another track there must call EndPlaylist first, or the routine would replace
 * that track at its next change. The named requests are noted before any setting is checked, so
 * the log shows what was asked for, not what was heard.
 */
#include "audio/SoundMusicController.h"

#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Haptics.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(SoundMusicController)

namespace {
using Platform::AudioSource;
using VC = VariableController;

constexpr size_t kMostRequests = 4096;
constexpr float kVolumeHome = 0.5f;
constexpr float kVolumeGameplay = 0.2f;
constexpr float kVolumeTouchEnemy = 2.0f;
}  // namespace

// The first controller wins; a later one leaves both the instance and the haptics hook alone. The
// hook captures nothing and reads the setting whenever it is called, so a change in the settings
// needs no further call here.
void SoundMusicController::Awake() {
    if (instance) return;
    instance = this;
    // The level flow plays haptic pulses only while the player's Vibrate setting is on.
    Platform::Haptics::SetEnabledSource([] { return VC::Vibrate(); });
}

void SoundMusicController::Start() {
    if (instance != this) return;
    // The interface's own sounds are decoded with the device, so a first tap is heard at once.
    for (const std::string* clip : {&clipClick, &clipLocked})
        if (!clip->empty()) Platform::Audio::Preload(*clip);
}

// Only the registered controller clears the shared state. Otherwise destroying a duplicate would
// cut off the one in use.
void SoundMusicController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    Platform::Haptics::SetEnabledSource(nullptr);
}

// Covers the clips and the two sources that the scene sets. The effect list, the clock source and
// the playlist flag are run-time state and stay out.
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
    f("clipLocked", clipLocked);
    f("clipAlarm", clipAlarm);
    f("clipClockFast", clipClockFast);
    f("clipClockSlow", clipClockSlow);
    f("clipTimeOffer", clipTimeOffer);
    f("clipBgMusicBegin", clipBgMusicBegin);
    f("clipBgMusicGameplay", clipBgMusicGameplay);
    f("audioSourceMusic", audioSourceMusic);
    f("audioSourceSound", audioSourceSound);
}

float SoundMusicController::ClipLength(const std::string& clip) {
    return Platform::AudioClip::LengthOf(clip);
}

void SoundMusicController::Note(const std::string& what) {
    // At 4096 entries the oldest 1024 go in one step, so the costly shift of the vector happens
    // once per 1024 requests and not on each one.
    if (requests.size() >= kMostRequests)
        requests.erase(requests.begin(), requests.begin() + kMostRequests / 4);
    requests.push_back(what);
    Platform::Log::Debug("sound: " + what);
}

// Every map type other than normal selects the seasonal clip. If that clip is empty, PlaySound
// stays silent; there is no fallback to the normal one. The result refers to the argument passed
// in.
const std::string& SoundMusicController::Seasonal(const std::string& normal,
                                                  const std::string& seasonal) const {
    return VC::CurrentMapType() != EventType::normal ? seasonal : normal;
}

AudioSource* SoundMusicController::NewEffectSource() {
    Platform::GameObject* object = Platform::GameObject::Create("Sound", gameObject().scene());
    object->transform().SetParent(&transform(), false);
    auto* source = object->AddComponent<AudioSource>();
    // Copied first, so that the two lines below override whatever the template says: an effect
    // must not count as music or start before its clip is set. Clip, loop and volume are left to
    // the caller.
    if (audioSourceSound) source->CopySettingsFrom(*audioSourceSound);
    source->music = false;
    source->playOnAwake = false;
    return source;
}

void SoundMusicController::PlaySoundClickButton() {
    Note("PlaySoundClickButton");
    PlaySound(clipClick, false, 1.0f);
}

void SoundMusicController::PlaySoundStretch() {
    Note("PlaySoundStretch");
    PlaySound(clipStretch, false, 1.0f);
}

void SoundMusicController::PlaySoundLaughWin() {
    Note("PlaySoundLaughWin");
    // Must precede the next line: for an empty list, size() - 1 would wrap round to a huge index.
    if (clipLaughNormal.empty()) return;
    // Both bounds are included, so three clips give 0 to 2.
    std::uniform_int_distribution<size_t> pick(0, clipLaughNormal.size() - 1);
    PlaySound(clipLaughNormal[pick(random_)], false, 1.0f);
}

void SoundMusicController::PlaySoundWin() {
    Note("PlaySoundWin");
    PlaySound(Seasonal(clipWin, clipWinHal), false, 1.0f);
}

void SoundMusicController::PlaySoundLocked() {
    Note("PlaySoundLocked");
    PlaySound(clipLocked, false, 1.0f);
}

void SoundMusicController::PlaySoundConfetti() {
    Note("PlaySoundConfetti");
    PlaySound(clipConfetti, false, 1.0f);
}

void SoundMusicController::PlaySoundAlarm() {
    Note("PlaySoundAlarm");
    PlaySound(clipAlarm, false, 1.0f);
}

void SoundMusicController::PlaySoundTouchEnemy() {
    Note("PlaySoundTouchEnemy");
    PlaySound(Seasonal(clipTouchEnemy, clipTouchEnemyHal), false, kVolumeTouchEnemy);
}

void SoundMusicController::PlaySoundLose() {
    Note("PlaySoundLose");
    PlaySound(Seasonal(clipLose, clipLoseHal), false, 1.0f);
}

void SoundMusicController::PlaySoundTimeOffer() {
    Note("PlaySoundTimeOffer");
    PlaySound(clipTimeOffer, false, 1.0f);
}

// Loops through PlaySound without being stored in clockSource, so StopSound ends it and
// StopSoundClock does not.
void SoundMusicController::PlaySoundClockSlow() {
    Note("PlaySoundClockSlow");
    PlaySound(clipClockSlow, true, 1.0f);
}

void SoundMusicController::PlaySoundClockFast() {
    Note("PlaySoundClockFast");
    if (!VC::Sound()) return;
    // Has to run before clockSource is overwritten below; the earlier loop would otherwise play on
    // with only StopSound able to end it.
    StopSoundClock();
    AudioSource* source = NewEffectSource();
    source->clip = clipClockFast;
    source->loop = true;
    source->volume = 1.0f;
    source->Play();
    clockSource = source;
    // Listed as well as kept in clockSource, so that StopSound reaches it too.
    listAudioSource.emplace_back(source);
}

// Leaves the loop's entry in listAudioSource; StopSound passes over null entries and then clears
// the list.
void SoundMusicController::StopSoundClock() {
    Note("StopSoundClock");
    if (!clockSource) return;
    clockSource->Stop();
    Platform::GameObject::Destroy(&clockSource->gameObject());
    clockSource = nullptr;
}

void SoundMusicController::StopSound() {
    Note("StopSound");
    for (auto& ref : listAudioSource) {
        if (!ref) continue;
        ref->Stop();
        Platform::GameObject::Destroy(&ref->gameObject());
    }
    listAudioSource.clear();
    clockSource = nullptr;
}

void SoundMusicController::PlaySound(const std::string& audioClip, bool loop, float volumn) {
    if (!audioClip.empty()) Note("PlaySound:" + audioClip);
    if (!VC::Sound() || audioClip.empty()) return;
    AudioSource* source = NewEffectSource();
    source->loop = loop;
    source->volume = volumn;
    source->clip = audioClip;
    source->Play();
    listAudioSource.emplace_back(source);
    if (loop) return;  // lives until StopSound
    // The removal below runs a clip's length later, and StopSound may have destroyed the source by
    // then. The Ref lets the action notice that and do nothing, where a raw pointer would dangle.
    Platform::Ref<AudioSource> ref(source);
    StartRoutine(ActionHelper::StartAction(
        [this, ref] {
            if (!ref) return;
            listAudioSource.erase(std::remove(listAudioSource.begin(), listAudioSource.end(), ref),
                                  listAudioSource.end());
            // The whole child object goes, not just its source, as NewEffectSource made it for
            // this one sound.
            Platform::GameObject::Destroy(&ref->gameObject());
        },
        ClipLength(audioClip), false));
}

void SoundMusicController::PlayMusic(const std::string& audioClip, bool loop, float volumn) {
    if (!audioClip.empty()) Note("PlayMusic:" + audioClip);
    if (audioClip.empty() || !audioSourceMusic) return;
    AudioSource& music = *audioSourceMusic;
    music.music = true;
    // A looping track asked for again goes on; a playlist track (no loop) always starts afresh, as the
    // old one may still be finishing its last buffer.
    bool playingAlready = loop && music.loop && music.clip == audioClip && music.isPlaying();
    music.loop = loop;
    music.SetVolume(volumn);
    // Returning before the clip is set and played keeps the track's position; the new volume has
    // already been applied.
    if (playingAlready) return;
    music.clip = audioClip;
    // With Music off the clip is kept, so switching music on later can start it.
    if (VC::Music())
        music.Play();
    else
        music.Stop();
}

void SoundMusicController::PlayMusicHome() {
    Note("PlayMusicHome");
    EndPlaylist();
    PlayMusic(clipBgMusicBegin, true, kVolumeHome);
}

// A level's own track ends the playlist and loops. With an empty clip, a playlist that is already
// running is left alone, so going from one level to the next does not start the first track again.
void SoundMusicController::PlayMusicGameplay(const std::string& clipMusicGameplay) {
    Note("PlayMusicGameplay:" + clipMusicGameplay);
    if (!clipMusicGameplay.empty()) {
        EndPlaylist();
        PlayMusic(clipMusicGameplay, true, kVolumeGameplay);
        musicGameplayNormal = false;
    } else if (!musicGameplayNormal) {
        StartPlaylist();
    }
}

void SoundMusicController::StopMusic() {
    Note("StopMusic");
    if (audioSourceMusic) audioSourceMusic->Stop();
}

void SoundMusicController::StartPlaylist() {
    // Stops any earlier routine, so that two of them never take turns on the one music source.
    StopRoutine(playlist_);
    playlist_ = StartRoutine(ChangeMusicGameplay());
}

void SoundMusicController::EndPlaylist() {
    StopRoutine(playlist_);
    playlist_ = {};
    musicGameplayNormal = false;
}

Platform::Routine SoundMusicController::ChangeMusicGameplay() {
    musicGameplayNormal = true;
    size_t index = 0;
    // An empty playlist ends the routine at once, and the index below never goes out of range.
    while (index < clipBgMusicGameplay.size()) {
        std::string track = clipBgMusicGameplay[index];
        // Played without looping, which makes PlayMusic start it afresh even when the list has a
        // single track.
        PlayMusic(track, false, kVolumeGameplay);
        // Waits for the clip's length rather than asking the source, so the list moves on even
        // while Music is off.
        co_await Platform::WaitForSeconds{ClipLength(track)};
        // Wraps round: three tracks play as 0, 1, 2, 0.
        if (++index >= clipBgMusicGameplay.size()) index = 0;
    }
}

}  // namespace Assets::Larkspan::Script
