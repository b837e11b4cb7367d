#pragma once
// SVG rasterising with SDL_image, and the facts about a raster the texture cache needs.

#include <SDL.h>

#include <string>
#include <vector>

namespace Platform::Backend {

// The surface as RGBA32 (converted and freed when it is not), or nullptr.
SDL_Surface* ToRgba(SDL_Surface* s);
// True when every pixel of an RGBA32 surface has full alpha (a backdrop): the software renderer copies such
// art several times faster without blending.
bool Opaque(const SDL_Surface& s);
// The size the rasteriser gives the document drawn at its natural size, read from the root element's width
// and height without rasterising it; false when the document does not state them plainly (px or no unit).
bool SvgDocumentSize(const std::string& document, int& width, int& height);

// The largest side of a raster made of an SVG.
inline constexpr int kMaxSvgSide = 4096;
// The size of the raster RasteriseSvg makes of the document at w x h (0 x 0: its declared size), from the
// root element alone, before any pixel is made: its width and height (px, pt, pc, mm, cm or in, at 96 per
// inch), else its viewBox, scaled as the image library scales it (its single-precision rounding can make a
// side one pixel longer than asked: ui_pill.svg at 238 x 72 is 239 x 72). The raster cache names entries by
// this size. False with `why` when a side would pass kMaxSvgSide, or when the declared size is asked of a
// document that declares none.
bool SvgRasterSize(const std::string& document, int w, int h, int& outW, int& outH, std::string& why);

// The document at w x h pixels (aspect kept, as IMG_LoadSizedSVG_RW gives it; 0 x 0 is its natural size),
// as an RGBA32 surface of SvgRasterSize's size; nullptr with SDL's error set when it does not rasterise or
// SvgRasterSize refuses it.
SDL_Surface* RasteriseSvg(const std::string& document, int w, int h);

}  // namespace Platform::Backend
