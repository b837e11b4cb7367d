// The game's version string, as the command line and replay files report it.
#include "BuildInfo.h"

namespace Game {
const char* Version() {
    return LONGARM_VERSION;
}
}  // namespace Game
