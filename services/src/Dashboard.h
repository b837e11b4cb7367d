#pragma once
// The designer's page: wins and losses, median winning time per level, hint and skip use, rewarded-video
// outcomes, drawn as inline SVG charts from the stored records.

#include <string>

#include "Store.h"

namespace Services {

std::string DashboardPage(const Summary& summary);
// Text made safe inside HTML and SVG.
std::string HtmlEscape(const std::string& text);

}  // namespace Services
