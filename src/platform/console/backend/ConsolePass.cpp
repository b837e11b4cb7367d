/*
 * Draws the debug console into a draw list, either as a round button or as a window with level
 * toggles and a scrolled list of log lines. DrawConsole first fits the glyph atlas to the renderer
 * and pixel size, which has to happen before text is measured. Boxes go to the list at once, while
 * text collects in a TextBatch until Flush, so the place of a flush decides what the text covers.
 * Positions stay in logical units until they are handed to the list. The font, atlas, wrapped rows
 * and batch are static state kept between frames without a lock.
 */
#include "platform/console/backend/ConsolePass.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/backend/DrawList.h"
#include "platform/render/backend/FontAccess.h"
#include "platform/render/backend/RenderContext.h"

namespace Platform::Backend {
namespace {

using Control = ConsoleLayout::Control;

constexpr const char* kFont = "fonts/NotoSans-Game.ttf";  // Latin, small
constexpr char32_t kFirstGlyph = 32, kLastGlyph = 126;    // printable ASCII; the rest draws as '?'
// 126 - 32 + 1 = 95 glyphs; a glyph's index is its code minus 32, so 'A' (65) is at 33.
constexpr int kGlyphs = static_cast<int>(kLastGlyph - kFirstGlyph + 1);

struct Rgba {
    Uint8 r, g, b, a;
};

constexpr Rgba kBackdrop{0, 0, 0, 120};
constexpr Rgba kWindow{18, 20, 26, 245};
constexpr Rgba kFrame{90, 100, 125, 255};
constexpr Rgba kBar{34, 38, 48, 255};
constexpr Rgba kLinesBack{8, 9, 12, 255};
constexpr Rgba kButton{48, 53, 66, 255};
constexpr Rgba kButtonPressed{80, 88, 108, 255};
constexpr Rgba kOffButton{28, 30, 36, 255};
constexpr Rgba kOffText{105, 110, 120, 255};
constexpr Rgba kTitle{235, 238, 245, 255};
constexpr Rgba kTime{110, 118, 135, 255};
constexpr Rgba kScrollThumb{120, 130, 155, 200};
constexpr Rgba kPopupFill{22, 26, 34, 245};
constexpr Rgba kPopupRing{230, 232, 240, 235};
constexpr Rgba kPopupText{120, 230, 140, 255};
// By level: Debug, Info, Warn, Error.
constexpr Rgba kLevel[4] = {
    {150, 155, 170, 255}, {225, 228, 235, 255}, {255, 200, 70, 255}, {255, 95, 90, 255}};
// Same order as kLevel, the filter toggles and the bits of levelMask, since one index serves them
// all.
constexpr const char* kLevelName[4] = {"Debug", "Info", "Warn", "Error"};

SDL_Color Sdl(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

// The printable ASCII glyphs of the font at one pixel size, in one texture.
struct Atlas {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int pixelSize = 0;
    int width = 0, height = 0;  // texture pixels
    int lineHeight = 0;         // pixels
    struct Glyph {
        SDL_Rect src{0, 0, 0, 0};  // empty for blanks
        int advance = 0;           // pixels
    } glyphs[kGlyphs];

    // Glyph metrics and line height stay behind, so a null texture is the sign that there is no
    // atlas; Print and LineHeight test it first.
    void Release() {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        renderer = nullptr;
        pixelSize = 0;
    }
    const Glyph& Of(char32_t c) const {
        // A tab takes the width of one space. After this and the next line the index lies within
        // 0..94 whatever code point comes in.
        if (c == '\t') c = ' ';
        if (c < kFirstGlyph || c > kLastGlyph) c = '?';
        return glyphs[c - kFirstGlyph];
    }
};

Font font;
Atlas atlas;
// Stays set once the font could not be opened, so the file is not tried again every frame.
bool fontFailed = false;

// Makes the atlas for this renderer and pixel size (again only when either changed); false without a font.
bool EnsureAtlas(SDL_Renderer* renderer, int pixelSize) {
    if (atlas.texture && atlas.renderer == renderer && atlas.pixelSize == pixelSize) return true;
    // Released first, so that a failure further down leaves no texture rather than one of the old
    // size.
    atlas.Release();
    if (fontFailed) return false;
    std::string error;
    if (!font.IsOpen() && !font.Open(kFont, pixelSize, error)) {
        fontFailed = true;  // said once; the console then draws its boxes without text
        Log::Warn("console: " + error);
        return false;
    }
    if (font.Size() != pixelSize) font.SetSize(pixelSize);
    TTF_Font* ttf = FontAccess::Handle(font);
    if (!ttf) return false;
    const int lineHeight = TTF_FontHeight(ttf);
    // The surfaces are held until the sheet exists, because its height is known only after the
    // glyphs are placed.
    SDL_Surface* glyph[kGlyphs] = {};
    int widths[kGlyphs] = {};
    for (int i = 0; i < kGlyphs; ++i) {
        const char32_t c = kFirstGlyph + static_cast<char32_t>(i);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(ttf, c, &minx, &maxx, &miny, &maxy, &advance);
        // Stored before the blank is skipped: a space has no image but still moves the pen.
        atlas.glyphs[i].advance = advance;
        if (c == ' ') continue;
        const char text[2] = {static_cast<char>(c), 0};
        glyph[i] = TTF_RenderUTF8_Blended(ttf, text, SDL_Color{255, 255, 255, 255});
        if (glyph[i]) widths[i] = glyph[i]->w;
    }
    // Rows of glyphs in a texture at most 1024 pixels wide.
    const int maxWidth = 1024, padding = 1;
    int x = 0, y = 0;
    for (int i = 0; i < kGlyphs; ++i) {
        if (!glyph[i]) continue;
        // With x = 1000 a glyph 30 wide would end at 1030, past 1024, so it starts the next row.
        // The padding pixel keeps filtering from picking up a neighbour's edge.
        if (x + widths[i] > maxWidth) {
            x = 0;
            y += lineHeight + padding;
        }
        atlas.glyphs[i].src = {x, y, widths[i], glyph[i]->h};
        x += widths[i] + padding;
    }
    atlas.width = maxWidth;
    // y is the top of the last row, so that row's height is added: three rows of 30 pixels give y
    // = 62 and a height of 93.
    atlas.height = y + lineHeight + padding;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, atlas.width, atlas.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sheet) {
        // Transparent white rather than transparent black, so filtered glyph edges do not darken;
        // the text colour comes from the vertices.
        SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 0));
        for (int i = 0; i < kGlyphs; ++i) {
            if (!glyph[i]) continue;
            // Without blending the blit copies the glyph's alpha as it is, instead of mixing it
            // into the transparent sheet.
            SDL_SetSurfaceBlendMode(glyph[i], SDL_BLENDMODE_NONE);
            // A copy, because SDL_BlitSurface writes the clipped rectangle back into its
            // destination argument.
            SDL_Rect to = atlas.glyphs[i].src;
            SDL_BlitSurface(glyph[i], nullptr, sheet, &to);
        }
        atlas.texture = SDL_CreateTextureFromSurface(renderer, sheet);
        SDL_FreeSurface(sheet);
    }
    for (SDL_Surface* s : glyph)
        if (s) SDL_FreeSurface(s);
    if (!atlas.texture) return false;
    SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
    // The key is recorded only once a texture exists; the early return at the top compares against
    // it on later frames.
    atlas.renderer = renderer;
    atlas.pixelSize = pixelSize;
    atlas.lineHeight = lineHeight;
    return true;
}

// The next code point of UTF-8 text at `i` (advanced past it); a byte that starts no valid sequence is '?'.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // Needs i < s.size(). One byte or more is consumed on each call, so loops over a text come to
    // an end.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    // The lead byte's high bits give the number of bytes that follow. For C3 A9 that is 1: the
    // lead keeps 3, and (3 << 6) | 0x29 gives 0xE9.
    const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0) return U'?';
    char32_t c = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded as the start of the
        // next character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return c;
}

// Glyph quads of one frame, drawn with one geometry call per flush; kept between frames.
struct TextBatch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    float scale = 1.0f;  // output pixels per logical unit

    void Glyph(const Atlas::Glyph& g, float x, float y, SDL_Color c) {
        if (g.src.w <= 0) return;
        const int base = static_cast<int>(vertices.size());
        // Pixels become logical units here and Flush turns them back: at scale 2 a glyph 24 pixels
        // wide is 12 units and is drawn at 24 pixels again.
        const float w = static_cast<float>(g.src.w) / scale, h = static_cast<float>(g.src.h) / scale;
        const float u0 = static_cast<float>(g.src.x) / static_cast<float>(atlas.width);
        const float v0 = static_cast<float>(g.src.y) / static_cast<float>(atlas.height);
        const float u1 = static_cast<float>(g.src.x + g.src.w) / static_cast<float>(atlas.width);
        const float v1 = static_cast<float>(g.src.y + g.src.h) / static_cast<float>(atlas.height);
        vertices.push_back({{x, y}, c, {u0, v0}});
        vertices.push_back({{x + w, y}, c, {u1, v0}});
        vertices.push_back({{x + w, y + h}, c, {u1, v1}});
        vertices.push_back({{x, y + h}, c, {u0, v1}});
        // The corners run clockwise from the top left; the two triangles share the diagonal from
        // corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    // Appends the glyphs as one triangle item, in output pixels.
    void Flush(DrawList& list) {
        if (!indices.empty() && atlas.texture) {
            triangles.clear();
            // The list takes plain triangles without indices, so the four corners of a glyph
            // become six vertices.
            for (int i : indices) {
                SDL_Vertex v = vertices[static_cast<std::size_t>(i)];
                v.position = list.ToOutput(v.position.x, v.position.y);
                triangles.push_back(v);
            }
            list.Triangles(atlas.texture, triangles.data(), static_cast<int>(triangles.size()));
        }
        // Cleared even when nothing was drawn, so text queued without a texture does not show up
        // in a later flush.
        vertices.clear();
        indices.clear();
    }
    std::vector<SDL_Vertex> triangles;
};

float Advance(char32_t c, float scale) {
    return static_cast<float>(atlas.Of(c).advance) / scale;
}

// Decodes and advances just as Print does, so a measured width matches what is drawn.
float Width(std::string_view text, float scale) {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size();) w += Advance(NextCodePoint(text, i), scale);
    return w;
}

// Draws one line of text from (x, top), cut at maxX; returns where it ended.
float Print(TextBatch& batch, std::string_view text, float x, float top, float maxX, Rgba colour) {
    if (!atlas.texture) return x;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        const Atlas::Glyph& g = atlas.Of(c);
        const float advance = static_cast<float>(g.advance) / batch.scale;
        // The cut falls between whole characters; the first one that does not fit ends the line.
        if (x + advance > maxX) break;
        batch.Glyph(g, x, top, Sdl(colour));
        x += advance;
    }
    return x;
}

float LineHeight(float scale) {
    return atlas.texture ? static_cast<float>(atlas.lineHeight) / scale : 0.0f;
}

// Text centred in a rectangle.
void PrintCentred(TextBatch& batch, std::string_view text, const Rect& r, Rgba colour) {
    // A text wider than the rectangle counts as exactly that wide, so it starts at the left edge
    // and Print cuts it at the right. In a width of 100, a text of 60 starts 20 in and one of 130
    // starts at 0.
    const float w = std::min(Width(text, batch.scale), r.w);
    Print(batch, text, r.x + (r.w - w) * 0.5f, r.y + (r.h - LineHeight(batch.scale)) * 0.5f, r.x + r.w,
          colour);
}

void Fill(DrawList& list, const Rect& r, Rgba c) {
    const SDL_FPoint at = list.ToOutput(r.x, r.y);
    list.Fill(SDL_FRect{at.x, at.y, r.w * list.scale(), r.h * list.scale()}, Sdl(c));
}

void Border(DrawList& list, const Rect& r, float t, Rgba c) {
    Fill(list, {r.x, r.y, r.w, t}, c);
    Fill(list, {r.x, r.y + r.h - t, r.w, t}, c);
    // The sides leave out the corners already covered by the top and bottom bars, so a translucent
    // colour would not be laid on twice.
    Fill(list, {r.x, r.y + t, t, r.h - 2.0f * t}, c);
    Fill(list, {r.x + r.w - t, r.y + t, t, r.h - 2.0f * t}, c);
}

// Approximates the circle by 40 wedges of 9 degrees, each a separate triangle from the centre, 120
// vertices in all.
void Disc(DrawList& list, float cx, float cy, float radius, Rgba c) {
    constexpr int kSegments = 40;
    static std::vector<SDL_Vertex> fan;
    fan.clear();
    const SDL_Color colour = Sdl(c);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        fan.push_back({list.ToOutput(cx, cy), colour, {0.0f, 0.0f}});
        fan.push_back(
            {list.ToOutput(cx + radius * std::cos(a0), cy + radius * std::sin(a0)), colour, {0.0f, 0.0f}});
        fan.push_back(
            {list.ToOutput(cx + radius * std::cos(a1), cy + radius * std::sin(a1)), colour, {0.0f, 0.0f}});
    }
    list.Triangles(nullptr, fan.data(), static_cast<int>(fan.size()));
}

// One text row of the lines area: bytes [begin, end) of a shown line; the first row of a line shows its
// time.
struct Row {
    // An index and byte offsets into the shown lines, not a copy, so rows make sense only with the
    // lines they were wrapped from.
    std::size_t line = 0;
    std::size_t begin = 0, end = 0;
    bool first = true;
};

// The rows together with the three values they depend on. The starting width of -1 matches no real
// text width, so the first window drawn wraps its lines.
struct RowCache {
    std::vector<Row> rows;
    std::uint64_t version = ~std::uint64_t{0};
    float width = -1.0f;
    int pixelSize = 0;
} cache;

// Breaks the shown lines into rows of at most `width` logical units (at spaces where it can, else anywhere;
// always at a newline).
void WrapRows(const std::vector<LogBuffer::Line>& lines, float width, float scale) {
    cache.rows.clear();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& text = lines[n].text;
        std::size_t begin = 0;
        bool first = true;
        // Runs once even for an empty text, so an empty log line still takes a row. A newline at
        // the very end adds no further row.
        do {
            float x = 0.0f;
            std::size_t i = begin, lastSpace = std::string::npos, end = text.size(), next = text.size();
            while (i < text.size()) {
                if (text[i] == '\n') {
                    end = i;
                    next = i + 1;
                    break;
                }
                std::size_t at = i;
                const char32_t c = NextCodePoint(text, i);
                x += Advance(c, scale);
                // The test at > begin leaves at least one character in a row, so wrapping moves on
                // even where the width is less than one glyph.
                if (x > width && at > begin) {
                    // With room for 11 equal characters, "hello big world" overflows at index 11;
                    // the last space is at 9, so the rows are "hello big" and "world", and the
                    // space itself is dropped.
                    if (lastSpace != std::string::npos) {
                        end = lastSpace;
                        next = lastSpace + 1;
                    } else {
                        // Breaks before the character that did not fit; i already points past it.
                        end = next = at;
                    }
                    break;
                }
                if (c == ' ') lastSpace = at;
            }
            cache.rows.push_back({n, begin, end, first});
            first = false;
            begin = next;
        } while (begin < text.size());
    }
}

void DrawPopup(DrawList& list, TextBatch& batch, const ConsoleLayout& l, bool pressed) {
    // Both centre coordinates come from half the width, so the disc is centred under its label
    // when the popup is square.
    const float r = l.popup.w * 0.5f, cx = l.popup.x + r, cy = l.popup.y + r;
    Disc(list, cx, cy, r, kPopupRing);
    // The smaller disc leaves the outer 12% of the radius visible as the ring: 6 units at a radius
    // of 50.
    Disc(list, cx, cy, r * 0.88f, pressed ? kButtonPressed : kPopupFill);
    PrintCentred(batch, ">_", l.popup, kPopupText);
}

void DrawWindow(DrawList& list, TextBatch& batch, const ConsoleLayout& l, ConsoleFrame& f) {
    // u scales sizes meant for a screen 1080 units wide. At 1080 the frame is 2 thick; at 360 it
    // would be 0.67 and is raised to 1.
    const float u = l.screen.w / 1080.0f, frame = std::max(2.0f * u, 1.0f);
    Fill(list, l.screen, kBackdrop);
    Fill(list, l.window, kWindow);
    Fill(list, l.title, kBar);
    // Comes after the title bar, which would otherwise paint over the frame.
    Border(list, l.window, frame, kFrame);
    Fill(list, l.close, f.pressed == Control::Close ? Rgba{150, 50, 50, 255} : Rgba{90, 36, 40, 255});
    for (int i = 0; i < ConsoleLayout::kFilters; ++i) {
        const bool on = (f.levelMask & (1u << i)) != 0;
        // Relies on the filter values of Control following one another from FilterDebug in level
        // order.
        const bool down = f.pressed == static_cast<Control>(static_cast<int>(Control::FilterDebug) + i);
        Fill(list, l.filters[i], down ? kButtonPressed : on ? kButton : kOffButton);
        if (on)
            Fill(list, {l.filters[i].x, l.filters[i].y + l.filters[i].h - 5.0f * u, l.filters[i].w, 5.0f * u},
                 kLevel[i]);
    }
    Fill(list, l.clear, f.pressed == Control::Clear ? kButtonPressed : kButton);
    Fill(list, l.lines, kLinesBack);

    const float pad = 20.0f * u;
    std::size_t total = 0;
    for (std::size_t c : f.counts) total += c;
    const std::size_t shown = f.lines->size();
    std::string title = "Console - ";
    // Reads "Console - 12 of 340 lines" while a filter hides some, and "Console - 340 lines" when
    // everything is shown.
    if (shown != total) title += std::to_string(shown) + " of ";
    title += std::to_string(total) + (total == 1 ? " line" : " lines");
    Print(batch, title, l.title.x + pad, l.title.y + (l.title.h - LineHeight(batch.scale)) * 0.5f,
          l.close.x - pad, kTitle);
    PrintCentred(batch, "X", l.close, kTitle);
    for (int i = 0; i < ConsoleLayout::kFilters; ++i) {
        const bool on = (f.levelMask & (1u << i)) != 0;
        const std::string label = std::string(kLevelName[i]) + " " + std::to_string(f.counts[i]);
        PrintCentred(batch, label, l.filters[i], on ? kLevel[i] : kOffText);
    }
    PrintCentred(batch, "Clear", l.clear, kTitle);
    // The title and button labels must go out before the clip is set below, or they would be cut
    // to the lines area.
    batch.Flush(list);

    // The rows, newest at the bottom once they fill the area; scrolled back by f.scrollRows.
    const float scrollBar = 8.0f * u;
    // The time column has room for 99999.99 seconds and a space.
    const float timeWidth = atlas.texture ? Width("00000.00 ", batch.scale) : 0.0f;
    const float textX = l.lines.x + pad * 0.5f + timeWidth;
    // The lower limit keeps the wrapping width positive in a very narrow window.
    const float textWidth = std::max(l.lines.x + l.lines.w - scrollBar - pad * 0.5f - textX, 10.0f * u);
    const std::vector<LogBuffer::Line>& lines = *f.lines;
    // Wrapping measures every character, so it is repeated only when the lines, the width or the
    // glyph size changed; scrolling alone reuses the rows.
    if (cache.version != f.version || cache.width != textWidth || cache.pixelSize != atlas.pixelSize) {
        WrapRows(lines, textWidth, batch.scale);
        cache.version = f.version;
        cache.width = textWidth;
        cache.pixelSize = atlas.pixelSize;
    }
    const float rowH = l.rowHeight;
    const float visible = l.lines.h / rowH;
    const float totalRows = static_cast<float>(cache.rows.size());
    const float maxScroll = std::max(0.0f, totalRows - visible);
    // Written back to the caller's frame, so a scroll past either end does not build up. With 100
    // rows and 20.5 visible the limit is 79.5.
    f.scrollRows = std::clamp(f.scrollRows, 0.0f, maxScroll);
    // Row i's top edge; rows start at the top until they overflow.
    const float end = totalRows - f.scrollRows;
    // The y at which row number `end` would begin. With 100 rows, 20 visible and a scroll of 5,
    // end is 95 and row 94 sits just above the lower edge. Without overflow the scroll is 0 and
    // row 0 lands at the top.
    const float bottom = totalRows > visible ? l.lines.y + l.lines.h : l.lines.y + totalRows * rowH;
    const float textDrop = (rowH - LineHeight(batch.scale)) * 0.5f;

    const SDL_FPoint corner = list.ToOutput(l.lines.x, l.lines.y);
    const SDL_Rect clip{static_cast<int>(std::floor(corner.x)), static_cast<int>(std::floor(corner.y)),
                        static_cast<int>(std::ceil(l.lines.w * list.scale())),
                        static_cast<int>(std::ceil(l.lines.h * list.scale()))};
    list.Clip(&clip);
    // Limits the work to the rows in view plus one spare on either side, however long the log is:
    // end = 95 with 20.5 visible gives 73 up to, not including, 96. The exact test is in the loop.
    const int firstRow = std::max(0, static_cast<int>(std::floor(end - visible)) - 1);
    const int lastRow = std::min(static_cast<int>(cache.rows.size()), static_cast<int>(std::ceil(end)) + 1);
    char time[32];
    for (int i = firstRow; i < lastRow; ++i) {
        const Row& row = cache.rows[static_cast<std::size_t>(i)];
        const float top = bottom - (end - static_cast<float>(i)) * rowH;
        if (top + rowH < l.lines.y || top > l.lines.y + l.lines.h) continue;
        const LogBuffer::Line& line = lines[row.line];
        // Any level above Error takes Error's colour instead of reading past the palette.
        const int level = std::min(static_cast<int>(line.level), 3);
        if (row.first) {
            std::snprintf(time, sizeof time, "%.2f", line.seconds);
            const float w = Width(time, batch.scale);
            // Right-aligned, one space before the text, so the decimal points line up.
            Print(batch, time, textX - Advance(' ', batch.scale) - w, top + textDrop, textX, kTime);
        }
        // The extra unit is slack for rounding: WrapRows summed the advances from 0 and Print sums
        // them from textX, and a row that just fits must not lose its last character.
        Print(batch, std::string_view(line.text).substr(row.begin, row.end - row.begin), textX,
              top + textDrop, textX + textWidth + 1.0f, kLevel[level]);
    }
    // Sends the rows while the clip is still set, and before the thumb so that it lies on top of
    // them.
    batch.Flush(list);
    if (totalRows > visible) {
        // The thumb's share of the area is the share of rows in view: 20 of 100 rows in a height
        // of 600 give 120. It then travels 480, at the bottom for scroll 0 and at the top for
        // maxScroll. The condition above also keeps maxScroll from being zero in the division.
        const float h = l.lines.h * visible / totalRows;
        const float y = l.lines.y + (l.lines.h - h) * (maxScroll - f.scrollRows) / maxScroll;
        Fill(list, {l.lines.x + l.lines.w - scrollBar, y, scrollBar, h}, kScrollThumb);
    }
}

}  // namespace

void DrawConsole(DrawList& list, const ConsoleLayout& layout, ConsoleFrame& frame) {
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer) return;
    static bool listening = false;
    if (!listening) {
        // Registered once per run. The atlas texture belongs to its renderer, and comparing
        // pointers alone would miss a new renderer at the old address.
        listening = true;
        AddRendererChangeListener([] { atlas.Release(); });
    }
    const float scale = list.scale();
    // A font size of 28 at scale 0.75 gives 21 pixels; 6 is the least. The result can be ignored
    // because the text functions draw nothing without a texture.
    EnsureAtlas(renderer, std::max(6, static_cast<int>(std::lround(layout.fontSize * scale))));

    static TextBatch batch;
    batch.scale = scale;
    // A window without lines falls back to the button, so DrawWindow can rely on the pointer.
    if (frame.windowShown && frame.lines)
        DrawWindow(list, batch, layout, frame);
    else
        DrawPopup(list, batch, layout, frame.pressed == Control::Popup);
    // Sends the button's label; after DrawWindow the batch is already empty.
    batch.Flush(list);
    // Lifts the clip set for the rows, so that items appended later are not cut by it.
    list.Clip(nullptr);
}

}  // namespace Platform::Backend
