#pragma once
// A UTF-8 text in a user-interface rectangle: font, size, colour, alignment, wrapping.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/Graphic.h"

namespace Platform {

class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    // The font of texts that name none (an asset path).
    static inline std::string defaultFont = "fonts/NotoSansCJKKR-Game.otf";

    std::string text;
    std::string font;   // asset path; empty: defaultFont
    int fontSize = 40;  // canvas units; rendered at this times the canvas scale, in pixels
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;  // break lines at the rectangle's width (else one line per '\n' part)
    // Best fit: a text too big for its rectangle is drawn at the largest size from fontSize down to minSize
    // that fits (its width and height, wrapped into lines when `wrap` is set), never below minSize.
    bool bestFit = true;
    int minSize = 0;  // canvas units; 0: 60% of fontSize

    Text();
    ~Text() override;

    // Renders the text now if its text, font, size or width changed since the last time (the only time
    // it renders); true when there are pixels to draw. Drawing calls it.
    bool Refresh();
    // Size of the rendered text in canvas units (0 x 0 before a render or for empty text).
    Vector2 renderedSize() const;
    // The pixel size the text was last drawn at (below fontSize's when best fit shrank it); 0 when its
    // pixels came from the raster cache.
    int drawnPixelSize() const { return drawnPixelSize_; }
    // Canvas units one line of `utf8` takes in this text's font and size (0 when the font is missing);
    // an input field places its caret with it.
    float MeasureWidth(std::string_view utf8) const;
    // How many times the text was rendered (tests: re-rendering only on change).
    int renderCount() const { return renders_; }
    // The rendered pixels, for the drawing backend.
    const UITexture* texture() const;

    void PopulateMesh(UIMesh& mesh, float alpha) override;
    void OnDestroy() override;

    void Fields(FieldVisitor& f) override {
        Graphic::Fields(f);
        f("text", text);
        f("font", font);
        f("fontSize", fontSize);
        f("alignment", alignment);
        f("wrap", wrap);
        f("bestFit", bestFit);
        f("minSize", minSize);
    }

  private:
    int PixelSize(float scale) const;
    // The largest pixel size from `largest` down to the best-fit minimum at which `shown` fits the box.
    int FittedPixelSize(const std::string& shown, int largest, float scale, int wrapWidth) const;
    // Output pixels per canvas unit: the root canvas's scale times the display's pixels per screen unit (a
    // text's own scale tweens do not re-render it).
    float RasterScale() const;

    std::unique_ptr<UITexture> pixels_;
    // What the current pixels were made from.
    std::string renderedText_, renderedFont_;
    int renderedPixelSize_ = 0;
    int drawnPixelSize_ = 0;  // after best fit; 0 when the pixels came from the raster cache
    struct Fit {
        bool on = false;
        int boxWidth = 0, boxHeight = 0, minSize = 0;  // output pixels, canvas units
        bool operator==(const Fit&) const = default;
    };
    Fit renderedFit_;
    int renderedWrapWidth_ = 0;
    Alignment renderedAlignment_ = Alignment::MiddleCenter;
    bool rendered_ = false;
    float renderedScale_ = 1.0f;
    int renders_ = 0;
};

}  // namespace Platform
