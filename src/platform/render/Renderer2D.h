#pragma once
// The frame's drawing: world sprites (masks, outlines, particles) through the main camera, then later passes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace Platform {

// The app calls DrawFrame after Engine::Frame and before a screenshot or Present; headless runs draw the
// same frame with the software renderer. It draws into the open Display's renderer (tests set one through
// render/backend/RenderContext.h); with none, nothing is drawn. The world is drawn in the renderer's logical
// units; the main camera (Camera::main) gives the view's centre and size and clears it to its background.
class Renderer2D {
  public:
    // What the world pass looks through (from the main camera, or the fallback when there is none).
    struct View {
        Vector2 centre{0.0f, 0.0f};     // world point at the middle of the screen
        float orthographicSize = 5.0f;  // half the screen height in world units, above 0
    };
    // Counts of the last DrawFrame.
    struct Stats {
        int spritesDrawn = 0;
        int spritesCulled = 0;  // off screen, or hidden by their mask interaction
        int particlesDrawn = 0;
        int outlinesDrawn = 0;
        int maskRuns = 0;              // groups of masked sprites composed off screen
        std::size_t textureBytes = 0;  // sprite texture pixels the cache holds after the frame
    };

    // Pass orders: the world first, the UI canvas above it.
    static constexpr int kWorldPass = 0;
    static constexpr int kUiPass = 100;

    static Renderer2D& Instance();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Runs every pass by order (equal orders in the order added), then ends the texture cache's frame.
    void DrawFrame();
    // What a pass will draw this frame, asked after the cover tests and before anything is drawn: a hash of
    // it, or nothing when the pass cannot tell.
    using Signature = std::function<std::optional<std::uint64_t>()>;
    // Adds a pass; the returned id removes it.
    // `coversScreen`, when given, runs before any pass of the frame draws and tells whether this pass will
    // cover the whole screen with opaque pixels (a full-screen backdrop): the passes below it are skipped.
    // `signature`, when given, lets frames that this pass draws as before go undrawn (FrameUnchanged).
    int AddPass(std::function<void()> pass, int order, std::function<bool()> coversScreen = nullptr,
                Signature signature = nullptr);
    void RemovePass(int id);

    void SetFallbackView(View view) { fallbackView_ = view; }
    // The main camera's view, or the fallback view.
    View CurrentView() const;
    // The screen the world is drawn on, in the renderer's logical units (its output pixels when none are
    // set); zero with no renderer.
    Vector2 ScreenSize() const;

    // Art made at run time (a downloaded icon: PNG, JPEG or SVG bytes) becomes a sprite named `name`, usable
    // wherever a sprite path is; it wins over an asset file of that name and stays until removed. False with
    // `error` set when the bytes do not decode.
    bool AddImage(const std::string& name, std::string bytes, std::string& error);
    void RemoveImage(const std::string& name);

    // Keeps large SVG rasters in this folder between runs (empty: off, the default), so that later starts
    // show their art without rasterising it again. `baked` is a read-only folder of rasters made at build
    // time (the backdrops at the usual screen sizes), looked in on a miss before rasterising (empty: none).
    void SetRasterCache(const std::string& directory, const std::string& baked = "");
    // Starts loading the image library on a thread (once): art that is not in the raster cache needs it.
    // While it loads, every other library load and thread start in the process waits for it, so the program
    // calls this once its own threads are started.
    void PreloadImageLibrary();

    // Runs this frame's cover tests (once; DrawFrame runs them if nobody asked first): true when a pass will
    // cover the whole screen, so that it need not be cleared.
    bool ScreenCovered();

    // True when this frame would put on the screen exactly what the last frame drawn put there: every pass
    // that would draw tells what it draws, and that is what they told then. The caller may then leave the
    // screen as it is (no DrawFrame, no present). Runs the cover tests.
    bool FrameUnchanged();
    // The next frame is drawn whatever it shows (the window was exposed or resized, or a screenshot is due).
    void ForgetDrawnFrame() { drawnSignature_.reset(); }

    const Stats& lastFrame() const { return stats_; }
    // Drops every cached texture (the renderer lost them, or memory is needed); they reload on use.
    void ReleaseTextures();

  private:
    Renderer2D();
    void DrawWorld();

    struct Pass {
        int id;
        int order;
        std::function<void()> fn;
        std::function<bool()> covers;
        Signature signature;
    };
    long long coverFrame_ = -1;      // the frame whose cover tests ran (-1: none since the last draw)
    int coverOrder_ = 0;             // passes below this order are hidden this frame
    long long signatureFrame_ = -1;  // the frame FrameUnchanged last ran in
    std::optional<std::uint64_t> frameSignature_;  // what it found then (nothing: some pass could not tell)
    std::optional<std::uint64_t> drawnSignature_;  // the last frame drawn
    std::vector<Pass> passes_;
    int nextPassId_ = 1;
    View fallbackView_;
    Stats stats_;
};

}  // namespace Platform
