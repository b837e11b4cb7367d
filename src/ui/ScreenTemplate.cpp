/*
 * Builds the shape's display name by filling the slots of FORMAT_NAME with formatted numbers.
 */
#include "ui/ScreenTemplate.h"

#include <string_view>

#include "platform/device/NumberFormat.h"

namespace Assets::Larkspan::Script {

std::string ScreenTemplate::Name() const {
    std::string text = FORMAT_NAME;
    const std::pair<std::string_view, std::string> args[] = {
        {"{0}", Platform::NumberFormat::Format(screenWidth)},
        {"{1}", Platform::NumberFormat::Format(screenHeight)}};
    for (const auto& [slot, value] : args) {
        // Only the first match of a slot is replaced; a slot the text lacks is skipped.
        size_t at = text.find(slot);
        if (at != std::string::npos) text.replace(at, slot.size(), value);
    }
    return text;
}

}  // namespace Assets::Larkspan::Script
