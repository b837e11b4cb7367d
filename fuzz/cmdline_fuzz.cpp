// Any bytes as the game's command line (arguments split at NUL): parsed with the real option table; help,
// version and errors print, and options that parse are checked as the program checks them. Must never crash
// or hang, and a refused line never changes the options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"longarm"};
    std::string arg;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    App::Options options;
    options.dataDir = "untouched";
    std::ostringstream out, err;
    const std::optional<int> exit = App::ParseCommandLine(args, options, out, err);
    if (exit) {
        if (*exit != 0 && *exit != 2) std::abort();
        if (*exit == 2 && (err.str().empty() || options.dataDir != "untouched")) std::abort();
        return 0;
    }
    if (options.frames < 0 || (options.level && (*options.level < 1 || *options.level > 100000)))
        std::abort();
    for (const std::string& name : App::UnavailableOptions(options))
        if (name.empty()) std::abort();
    return 0;
}
