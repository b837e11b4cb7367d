#pragma once
// A burst of simple particles (spray, sparks, confetti) played on demand and drawn with the world's sprites.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/render/RenderList.h"

namespace Platform {

// Each Play() emits `count` particles at the object's world position. They fly in world space under
// gravity and fade from the start to the end size and colour over their life. The same seed and frame
// times give the same particles (replays).
class ParticleBurst : public Component {
  public:
    struct Particle {
        Vector2 position;  // world units
        Vector2 velocity;  // world units per second
        float age = 0.0f;  // seconds since emission
        float lifetime = 1.0f;
    };

    std::string sprite;        // asset path; empty draws a soft round dot
    int count = 20;            // particles per Play, 0..10000
    float lifetimeMin = 0.5f;  // seconds, each particle picks one in [min, max]
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;  // world units per second
    float speedMax = 3.0f;
    float direction = 90.0f;       // degrees, 0 along +x, counter-clockwise
    float spread = 360.0f;         // degrees: the cone of directions round `direction`
    float emitRadius = 0.0f;       // world units: particles start anywhere in this disc
    Vector2 gravity{0.0f, -5.0f};  // world units per second squared
    float startSize = 0.2f;        // world units (width and height)
    float endSize = 0.0f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int sortingOrder = 0;
    std::uint32_t seed = 1;        // with the number of plays so far, picks every random value
    bool playOnEnable = true;      // Play() each time the component becomes enabled and active
    bool useUnscaledTime = false;  // age with real time instead of game time
    bool destroyWhenDone = false;  // destroy the object once a play has ended

    ParticleBurst() : serial_(NextRenderSerial()) {}
    ~ParticleBurst() override;

    void Fields(FieldVisitor& f) override;

    void Play();
    // Removes every live particle.
    void Stop();
    // Ages the particles by `seconds` (Update does this with the frame's time).
    void Step(float seconds);
    bool IsPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static const RenderList<ParticleBurst>& Live();
    std::uint64_t serial() const { return serial_; }

  private:
    friend class RenderList<ParticleBurst>;
    int renderListIndex_ = -1;
    std::uint64_t serial_;
    std::uint32_t plays_ = 0;
    bool played_ = false;
    std::vector<Particle> particles_;
};

}  // namespace Platform
