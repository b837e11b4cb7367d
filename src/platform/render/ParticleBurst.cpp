/*
 * Emits a batch of particles at once, then moves and ages them until their lifetimes run out. Play
 * appends to the particles, Update passes the frame time to Step, and drawing code finds enabled
 * bursts through Live and asks SizeOf and ColorOf for the look of each particle. Randomness comes
 * only from the seed and the play count.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Platform {

LONGARM_COMPONENT(ParticleBurst)

namespace {

RenderList<ParticleBurst>& List() {
    static RenderList<ParticleBurst> list;
    return list;
}

// Small deterministic generator (splitmix64): the same seed gives the same numbers on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Uniform in [0, 1).
    float Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and
        // rounding cannot produce 1.
        return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

  private:
    std::uint64_t state_;
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

ParticleBurst::~ParticleBurst() {
    List().Remove(this);
}

void ParticleBurst::Fields(FieldVisitor& f) {
    f("sprite", sprite);
    f("count", count);
    f("lifetimeMin", lifetimeMin);
    f("lifetimeMax", lifetimeMax);
    f("speedMin", speedMin);
    f("speedMax", speedMax);
    f("direction", direction);
    f("spread", spread);
    f("emitRadius", emitRadius);
    f("gravity", gravity);
    f("startSize", startSize);
    f("endSize", endSize);
    f("startColor", startColor);
    f("endColor", endColor);
    f("sortingOrder", sortingOrder);
    f("seed", seed);
    f("playOnEnable", playOnEnable);
    f("useUnscaledTime", useUnscaledTime);
    f("destroyWhenDone", destroyWhenDone);
}

void ParticleBurst::Play() {
    // Particles still flying from an earlier play are kept. A negative count emits none but still
    // counts as a play.
    const int n = std::clamp(count, 0, 10000);
    // The seed fills the high half and the play count the low half, so repeated plays differ: seed
    // 1 starts from 0x100000000, then 0x100000001.
    Random random((static_cast<std::uint64_t>(seed) << 32) | plays_);
    ++plays_;
    played_ = true;
    const Vector2 origin = transform().position().XY();
    const float degToRad = 3.14159265358979f / 180.0f;
    particles_.reserve(particles_.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees. The order of the random
        // calls in this loop is part of the result: adding or moving one changes what a given seed
        // produces.
        float angle = (direction + random.Range(-0.5f, 0.5f) * spread) * degToRad;
        float speed = random.Range(speedMin, speedMax);
        p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
        p.position = origin;
        if (emitRadius > 0.0f) {
            // Uniform over the disc: radius from the square root of a uniform number.
            float a = random.Range(0.0f, 2.0f * 3.14159265358979f);
            // Half the radius holds a quarter of the area, so a draw of 0.25 must give half the
            // radius; without the root, particles would crowd the centre.
            float r = emitRadius * std::sqrt(random.Next());
            p.position += Vector2{std::cos(a), std::sin(a)} * r;
        }
        // The floor keeps the divisions by lifetime in SizeOf and ColorOf away from zero. A
        // maximum below the minimum counts as the minimum.
        p.lifetime = std::max(1e-3f, random.Range(lifetimeMin, std::max(lifetimeMin, lifetimeMax)));
        particles_.push_back(p);
    }
}

void ParticleBurst::Stop() {
    particles_.clear();
}

void ParticleBurst::Step(float seconds) {
    if (seconds <= 0.0f || particles_.empty()) return;
    for (Particle& p : particles_) {
        // Velocity changes before position: at speed 2 with gravity -5, a step of 0.1 gives speed
        // 1.5 and a move of 0.15.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.age += seconds;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

float ParticleBurst::SizeOf(const Particle& p) const {
    return Lerp(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
            Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
}

void ParticleBurst::OnEnable() {
    List().Add(this);
    if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    List().Remove(this);
}

void ParticleBurst::Update() {
    Step(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    // Without played_, an object that has not played yet would be destroyed for being empty. A
    // play stopped early or with count 0 also counts as done.
    if (destroyWhenDone && played_ && particles_.empty()) {
        played_ = false;
        GameObject::Destroy(&gameObject());
    }
}

const RenderList<ParticleBurst>& ParticleBurst::Live() {
    return List();
}

}  // namespace Platform
