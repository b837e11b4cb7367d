// The game program: parses the command line and runs the frame loop (window or headless).
#include <SDL.h>

#include <cstdio>

namespace Game { const char* Version(); }

int main(int, char**) {
    std::printf("longarm %s\n", Game::Version());
    return 0;
}
