#include "platform/console/ConsoleLayout.h"

#include <algorithm>

namespace Platform {

ConsoleLayout ConsoleLayout::For(float width, float height) {
    ConsoleLayout l;
    width = std::max(width, 100.0f);
    height = std::max(height, 100.0f);
    // Sizes follow the screen's width, so a 540-wide window shows what a 1080-wide phone does, halved.
    const float u = width / 1080.0f;
    l.fontSize = 28.0f * u;
    l.rowHeight = 36.0f * u;
    l.screen = {0.0f, 0.0f, width, height};

    const float button = 96.0f * u, edge = 12.0f * u;
    l.popup = {width - button - edge, height * 0.3f, button, button};

    const float margin = 24.0f * u, pad = 16.0f * u, bar = 84.0f * u, gap = 12.0f * u;
    // Clear of a phone's notch at the top and its gesture bar at the bottom.
    const float top = std::max(height * 0.05f, margin), bottom = std::max(height * 0.04f, margin);
    l.window = {margin, top, width - 2.0f * margin, height - top - bottom};
    l.title = {l.window.x, l.window.y, l.window.w, bar};
    l.close = {l.window.x + l.window.w - bar, l.window.y, bar, bar};

    const float toolY = l.title.y + l.title.h + gap * 0.5f, toolH = bar * 0.8f;
    const float inner = l.window.w - 2.0f * pad;
    // Four level toggles and Clear, the toggles a little wider.
    const float clearW = (inner - 4.0f * gap) * 0.16f;
    const float filterW = (inner - 4.0f * gap - clearW) / kFilters;
    float x = l.window.x + pad;
    for (Rect& f : l.filters) {
        f = {x, toolY, filterW, toolH};
        x += filterW + gap;
    }
    l.clear = {x, toolY, clearW, toolH};

    const float linesY = toolY + toolH + gap;
    l.lines = {l.window.x + pad, linesY, inner, l.window.y + l.window.h - pad - linesY};
    return l;
}

ConsoleLayout::Control ConsoleLayout::Hit(Vector2 p, bool windowShown) const {
    if (!windowShown) return Inside(popup, p) ? Control::Popup : Control::None;
    if (!Inside(window, p)) return Control::Backdrop;
    if (Inside(close, p)) return Control::Close;
    if (Inside(clear, p)) return Control::Clear;
    for (int i = 0; i < kFilters; ++i)
        if (Inside(filters[i], p)) return static_cast<Control>(static_cast<int>(Control::FilterDebug) + i);
    if (Inside(lines, p)) return Control::Lines;
    return Control::Window;
}

int ConsoleLayout::VisibleRows() const {
    return rowHeight > 0.0f ? std::max(1, static_cast<int>(lines.h / rowHeight)) : 1;
}

}  // namespace Platform
