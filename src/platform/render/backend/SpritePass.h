#pragma once
// The world pass: collects live sprites, particles and masks, sorts them and appends them to the frame's
// draw list as seen through a view.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/render/Renderer2D.h"
#include "platform/render/backend/DrawList.h"
#include "platform/render/backend/TextureCache.h"

namespace Platform {
class SpriteRenderer;
class SpriteMask;
class ParticleBurst;
class SkeletalAnimation;
}  // namespace Platform

namespace Platform::Backend {

class SpritePass {
  public:
    // Appends the world to `list`, whose screen it fills.
    void Build(DrawList& list, TextureCache& cache, const Renderer2D::View& view, Renderer2D::Stats& stats);

  private:
    // Logical units to the pixels of the target being drawn: the screen's output pixels, or an off-screen
    // target whose origin is a region's corner.
    struct Mapping {
        float scale = 1.0f;
        float offsetX = 0.0f, offsetY = 0.0f;
    };
    // A rectangle placed on the screen: centre and size in logical units, SDL angle (clockwise degrees).
    struct Quad {
        float cx = 0, cy = 0, w = 0, h = 0, angle = 0;
        bool flipX = false, flipY = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounding box
    };
    struct Item {
        int order;
        std::uint64_t serial;
        SpriteRenderer* sprite;
        ParticleBurst* burst;
        Quad quad;
        std::uint64_t masks;  // bit i: masks_[i] acts on this sprite
        SkeletalAnimation* skeleton;
    };

    Vector2 ToScreen(Vector2 world) const;
    bool Place(Vector2 position, float rotation, Vector2 scale, Vector2 size, Vector2 pivot, bool flipX,
               bool flipY, Quad& q) const;
    bool OnScreen(const Quad& q, float margin) const;
    void Copy(const CachedTexture& tex, const SDL_Rect* src, const Quad& q, const Mapping& m,
              const Color& tint);
    void DrawItems();
    void PrepareTextures();
    void DrawSprite(const Item& item, const Mapping& m);
    void DrawSliced(const CachedTexture& tex, const SpriteInfo& info, const SpriteRenderer& s, const Quad& q,
                    const Mapping& m);
    void DrawParticles(ParticleBurst& burst, const Mapping& m);
    void DrawSkeleton(SkeletalAnimation& anim, const Mapping& m);
    void DrawRun(size_t begin, size_t end);
    bool DrawRunClipped(size_t begin, size_t end, const Quad& mask, bool inside);
    void DrawRunComposed(size_t begin, size_t end, float minX, float minY, float maxX, float maxY);

    DrawList* list_ = nullptr;
    TextureCache* cache_ = nullptr;
    Renderer2D::Stats* stats_ = nullptr;
    Renderer2D::View view_;
    Vector2 screen_;
    float ppu_ = 1.0f;                             // logical units per world unit
    float outScale_ = 1.0f;                        // output pixels per logical unit
    float outOffsetX_ = 0.0f, outOffsetY_ = 0.0f;  // output pixels of the logical origin
    Mapping screenMap_;                            // logical units to output pixels on the screen

    std::vector<Item> items_;
    std::vector<TextureRequest> requests_;  // the frame's art, for one batch (see PrepareTextures)
    std::vector<SpriteMask*> masks_;
    std::vector<Quad> maskQuads_;

  public:
    SpritePass() = default;
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;
};

}  // namespace Platform::Backend
