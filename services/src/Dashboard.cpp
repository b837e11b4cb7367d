/*
 * Turns a summary of stored play data into one self-contained HTML page with inline styles and SVG
 * charts, without scripts. DashboardPage first derives totals and bar lists from the summary, then
 * has BarChart draw each list and joins the pieces. Nothing is kept between calls, so a page
 * depends on its summary alone. Titles, labels and series names are escaped where they are written
 * into the markup.
 */
#include "Dashboard.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace Services {
namespace {

struct Bar {
    std::string label;
    // Matched by index with the chart's series names and colours, so the order must be the same in
    // all three.
    std::vector<double> values;  // one per series
};

// Whole values are written without decimals and others with one: 12 gives 12, and 12.5 gives 12.5.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, v == static_cast<long long>(v) ? "%.0f" : "%.1f", v);
    return text;
}

// A bar chart with one colour per series; labels under the bars, values above them.
std::string BarChart(const std::string& title, const std::vector<std::string>& series,
                     const std::vector<std::string>& colours, const std::vector<Bar>& bars) {
    const int width = 900, height = 260, left = 50, bottom = 40, top = 30;
    // Starts at 1 so that the division by max below also works with no bars or with zeros alone.
    double max = 1.0;
    for (const Bar& b : bars)
        for (double v : b.values) max = std::max(max, v);
    std::ostringstream o;
    o << "<section><h2>" << HtmlEscape(title) << "</h2>";
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
      << "' viewBox='0 0 " << width << ' ' << height << "' role='img'>";
    // Leaves a drawing area of 840 by 190 inside the margins.
    const int plotW = width - left - 10, plotH = height - bottom - top;
    for (int i = 0; i <= 4; ++i) {
        const double y = top + plotH - plotH * i / 4.0;
        o << "<line x1='" << left << "' x2='" << width - 10 << "' y1='" << y << "' y2='" << y
          << "' stroke='#dde1ee'/><text x='" << left - 6 << "' y='" << y + 4
          << "' font-size='11' text-anchor='end' fill='#667'>" << Num(max * i / 4.0) << "</text>";
    }
    if (bars.empty()) {
        o << "<text x='" << width / 2 << "' y='" << height / 2
          << "' text-anchor='middle' fill='#889'>no records yet</text>";
    }
    // Each bar group gets an equal slot, of which 80% is filled. Ten groups with two series have
    // slots of 84 and bars 33.6 wide, with 8.4 free on either side.
    const double slot = bars.empty() ? 0.0 : static_cast<double>(plotW) / static_cast<double>(bars.size());
    // Never thinner than 2, so that bars stay visible with very many levels.
    const double barW = std::max(2.0, slot * 0.8 / std::max<size_t>(1, series.size()));
    for (size_t i = 0; i < bars.size(); ++i) {
        const double x0 = left + slot * static_cast<double>(i) + slot * 0.1;
        for (size_t k = 0; k < bars[i].values.size() && k < colours.size(); ++k) {
            const double v = bars[i].values[k];
            // A value of 50 with a maximum of 200 gives height 47.5, so the rectangle starts at y
            // 172.5 and ends on the base line.
            const double h = plotH * v / max;
            const double x = x0 + barW * static_cast<double>(k);
            o << "<rect x='" << x << "' y='" << top + plotH - h << "' width='" << barW << "' height='" << h
              << "' fill='" << colours[k] << "'><title>" << HtmlEscape(bars[i].label) << ' '
              << HtmlEscape(series[k]) << ": " << Num(v) << "</title></rect>";
            // With more than 24 groups the numbers would run into each other; they can still be
            // read from each bar's title.
            if (bars.size() <= 24)
                o << "<text x='" << x + barW / 2 << "' y='" << top + plotH - h - 3
                  << "' font-size='10' text-anchor='middle' fill='#334'>" << Num(v) << "</text>";
        }
        // Beyond 40 groups just each fifth is labelled, starting with the first. The added 0.4 of
        // a slot is half the filled 80%, which centres the label under its group.
        if (bars.size() <= 40 || i % 5 == 0)
            o << "<text x='" << x0 + slot * 0.4 << "' y='" << height - bottom + 16
              << "' font-size='11' text-anchor='middle' fill='#334'>" << HtmlEscape(bars[i].label)
              << "</text>";
    }
    o << "</svg><p class='legend'>";
    for (size_t k = 0; k < series.size() && k < colours.size(); ++k)
        o << "<span><i style='background:" << colours[k] << "'></i>" << HtmlEscape(series[k]) << "</span>";
    o << "</p></section>";
    return o.str();
}

// Sums the counts of all keys that contain `part`, case-sensitively. A key holding two of the
// searched words counts for both.
std::int64_t CountWhere(const std::map<std::string, std::int64_t>& m, const std::string& part) {
    std::int64_t n = 0;
    for (const auto& [k, v] : m)
        if (k.find(part) != std::string::npos) n += v;
    return n;
}

}  // namespace

// Escapes both kinds of quote, so the result fits in attributes as well as in text. Working
// character by character keeps the added ampersands from being escaped again: a<b becomes a&lt;b.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The win and loss totals are summed from the level rows, while the records total is taken from
// the summary as it is.
std::string DashboardPage(const Summary& s) {
    std::vector<Bar> results, times;
    std::int64_t wins = 0, losses = 0;
    for (const LevelRow& r : s.levels) {
        results.push_back(
            {std::to_string(r.level), {static_cast<double>(r.wins), static_cast<double>(r.losses)}});
        times.push_back({std::to_string(r.level), {r.medianWinSeconds}});
        wins += r.wins;
        losses += r.losses;
    }
    const std::int64_t hints = CountWhere(s.adWhere, "Hint"), skips = CountWhere(s.adWhere, "Skip");
    std::int64_t requests = 0;
    // Adds up all placements, including those that match none of the three words, so it can exceed
    // the sum of the hint, skip and skin bars.
    for (const auto& [k, v] : s.adWhere) requests += v;
    const auto shownIt = s.events.find("ad_impression");
    // An event that was never stored is absent from the map and counts as zero.
    const std::int64_t shown = shownIt == s.events.end() ? 0 : shownIt->second;
    std::vector<Bar> use = {{"hint", {static_cast<double>(hints)}},
                            {"skip", {static_cast<double>(skips)}},
                            {"skins", {static_cast<double>(CountWhere(s.adWhere, "Skin"))}}};
    // Requests and impressions are counted from different tables and need not agree, so the
    // difference is held at zero: 10 requested and 12 shown gives 0 not shown.
    std::vector<Bar> outcomes = {
        {"requested", {static_cast<double>(requests)}},
        {"shown", {static_cast<double>(shown)}},
        {"not shown", {static_cast<double>(std::max<std::int64_t>(0, requests - shown))}}};
    std::ostringstream o;
    o << "<!doctype html><html lang='en'><head><meta charset='utf-8'><title>Longarm dashboard</title><style>"
         "body{font-family:sans-serif;margin:24px;background:#f6f7fb;color:#223}"
         "h1{margin:0 0 4px}section{background:#fff;border-radius:10px;padding:12px 16px;margin:14px 0;"
         "box-shadow:0 1px 3px #0001}h2{font-size:16px;margin:4px 0}.legend span{margin-right:16px}"
         ".legend i{display:inline-block;width:12px;height:12px;margin-right:5px;border-radius:2px}"
         ".totals{display:flex;gap:24px}.totals b{font-size:22px;display:block}</style></head><body>";
    o << "<h1>Longarm: play and rewarded videos</h1><div class='totals'>"
      << "<div><b>" << s.records << "</b>records</div><div><b>" << wins << "</b>wins</div><div><b>" << losses
      << "</b>losses</div><div><b>" << hints << "</b>hints</div><div><b>" << skips << "</b>skips</div></div>";
    o << BarChart("Wins and losses per level", {"wins", "losses"}, {"#3fa76a", "#e84855"}, results);
    o << BarChart("Median time of a win per level (s)", {"median seconds"}, {"#4b6cd8"}, times);
    o << BarChart("Hint, skip and skin use (rewarded-video requests by placement)", {"requests"}, {"#f7b538"},
                  use);
    o << BarChart("Rewarded-video outcomes", {"videos"}, {"#8a5cd8"}, outcomes);
    o << "</body></html>";
    return o.str();
}

}  // namespace Services
