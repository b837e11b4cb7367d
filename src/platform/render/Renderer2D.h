#pragma once
// The frame's drawing: world sprites (masks, outlines, particles) through the main camera, then later passes,
// all appended to one draw list (render/backend/DrawList.h) that one backend puts on the screen.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace Platform {

namespace Backend {
class DrawList;
}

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
        int itemsHidden = 0;           // draw items under an opaque full-screen one, not drawn
        int passesHidden = 0;          // passes below such an item, not built
        std::size_t textureBytes = 0;  // sprite texture pixels the cache holds after the frame
    };

    // Pass orders: the world first, the UI canvas above it.
    static constexpr int kWorldPass = 0;
    static constexpr int kUiPass = 100;

    static Renderer2D& Instance();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Draws the frame's list (built now unless ScreenCovered or FrameUnchanged built it in this frame), then
    // ends the texture cache's frame.
    void DrawFrame();
    // A pass appends what it draws to the list it is given, in output pixels (DrawList maps logical units).
    // Passes are built from the highest order down (equal orders: the one added last first) and drawn in
    // the opposite order; once a pass has appended an item that hides the whole screen (an opaque
    // full-screen backdrop), what is below it is dropped and the passes below are not built. Adds a pass;
    // the returned id removes it.
    using Build = std::function<void(Backend::DrawList&)>;
    int AddPass(Build build, int order);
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

    // Builds this frame's list (once; DrawFrame builds it if nobody asked first): true when an item of it
    // covers the whole screen, so that the screen need not be cleared.
    bool ScreenCovered();

    // True when this frame's list is the list of the last frame drawn (and the texture cache's names stand
    // for the same pixels): the caller may then leave the screen as it is (no DrawFrame, no present).
    // Builds the list.
    bool FrameUnchanged();
    // The next frame is drawn whatever it shows (the window was exposed or resized, or a screenshot is due).
    void ForgetDrawnFrame() { drawnSignature_.reset(); }

    const Stats& lastFrame() const { return stats_; }
    // Drops every cached texture (the renderer lost them, or memory is needed); they reload on use.
    void ReleaseTextures();

    // The list of the frame built last (drawn, or about to be).
    const Backend::DrawList& frameList() const;

  private:
    Renderer2D();
    ~Renderer2D();
    void BuildWorld(Backend::DrawList& list);
    void BuildFrame();

    struct Pass {
        int id;
        int order;
        Build build;
    };
    struct Frame;  // the lists (render/backend, Renderer2D.cpp)
    std::unique_ptr<Frame> frame_;
    long long builtFrame_ = -1;  // the engine frame whose list is built (-1: none since the last draw)
    bool covered_ = false;       // that list covers the screen
    std::uint64_t frameSignature_ = 0;
    std::optional<std::uint64_t> drawnSignature_;  // the last frame drawn
    std::vector<Pass> passes_;
    int nextPassId_ = 1;
    View fallbackView_;
    Stats stats_;
};

}  // namespace Platform
