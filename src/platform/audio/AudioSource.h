#pragma once
// A sound player on a scene object: plays one clip as an effect or on the music stream, stopping with its
// object.

#include <string>

#include "platform/core/Component.h"

namespace Platform {

class AudioSource : public Component {
  public:
    std::string clip;          // asset path of the sound ("sounds/click.ogg"); empty plays nothing
    bool loop = false;         // plays until stopped
    float volume = 1.0f;       // 0..1; more plays as 1
    bool music = false;        // plays on the one music stream instead of an effect channel
    float fadeSeconds = 0.5f;  // music only: fades in at Play, out at Stop and before the next music
    bool playOnAwake = false;  // starts playing when the object wakes

    // Starts the clip from its beginning (a playing effect restarts; other music fades out first).
    void Play();
    // Stops what this source plays (music only if it is still this source's).
    void Stop();
    bool isPlaying() const;
    // Changes the volume, also of the sound already playing.
    void SetVolume(float value);
    // Takes every authored setting of `other` (clip, loop, volume, music, fades).
    void CopySettingsFrom(const AudioSource& other);

    void Awake() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

  private:
    int handle_ = 0;  // the Audio handle of the sound playing, or 0
};

}  // namespace Platform
