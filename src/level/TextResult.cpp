/*
 * One switch turns a remark preset into its fixed text, and `none` hands back the text the caller
 * already had. The switch has no default label, so compilers that warn about unhandled enumerators
 * can point at a preset added without a text.
 */
#include "level/TextResult.h"

namespace Assets::Larkspan::Script {

std::string ApplyTextResult(TextResult preset, const std::string& current) {
    switch (preset) {
        case TextResult::none:
            return current;
        case TextResult::goodJob:
            return "Good job, troublemaker!";
        case TextResult::sexyLady:
            return "Woah, sexy lady!";
        case TextResult::run:
            return "Run... run ... run...";
        case TextResult::itHurt:
            return "Ouch...it hurts!";
        case TextResult::letRevenge:
            return "Next time, let's revenge!";
        case TextResult::butHurt:
            return "So pretty, but hurts T_T";
        case TextResult::disgusting:
            return "Eww, so disgusting";
        case TextResult::ECCHHH:
            return "ECCHHH...ACCHHH...";
        case TextResult::myGod:
            return "oh my god!!";
        case TextResult::tryHarder:
            return "Try harder next time T_T";
        case TextResult::squidGame:
            return "squid game, let's go!";
        case TextResult::revenge:
            return "let's revenge!";
    }
    // Reached by a number without an enumerator, such as 13: an enum over int can hold any int
    // read from level data.
    return std::string();
}

}  // namespace Assets::Larkspan::Script
