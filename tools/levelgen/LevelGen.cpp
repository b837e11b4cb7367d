// levelgen: proposes levels from a recipe and a seed and proves them headless with the real rope (see
// tools/levelkit/Generator.h). Each accepted level is played once more as the level checker plays it before
// it is written; the search for one level is bounded by the recipe's tries and seconds.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../levelkit/Generator.h"
#include "platform/core/Assets.h"

namespace fs = std::filesystem;
using namespace LevelKit;

namespace {

// The command line as ParseArgs leaves it. An empty string means the option was not given: main
// then works out mainScene from the asset root, keeps the recipe's built-in values, copies no
// level out or compares with no folder. A map of 0 means unnumbered.
struct Options {
    std::string assets, mainScene, recipeFile, out, unlike;
    std::vector<std::pair<std::string, std::string>> sets;
    uint64_t seed = 1;
    int count = 1;
    int map = 0;
    bool quiet = false;
    bool keep = false;                // keep the work folder (the last candidate of every seed) for a look
    std::vector<std::string> verify;  // --verify FILE...: play these levels' hints at two finger speeds
};

const char* kUsage =
    "usage: levelgen [--assets DIR] [--main FILE] [--recipe FILE] [--set KEY=VALUE]... [--seed N] [--count "
    "K]\n"
    "                [--map N] [--out DIR] [--unlike DIR] [--keep] [--quiet]\n"
    "       levelgen --verify LEVEL.json...   (each hint at the bot's and at a person's pace)\n";

// Fills `o` from left to right, so a repeated single-valued option keeps its last value, while
// --set and --verify add to their lists. On false, `error` holds the message, or is empty for
// --help, and main then prints the usage text alone.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // Stepping `i` here consumes the value, so the outer loop does not take it for an
            // option.
            out = argv[++i];
            return true;
        };
        // Reads the next argument as a whole number within lo..hi, both ends allowed. strtoll
        // stops at the first character it cannot use, so "12x" leaves *end at 'x' and is refused.
        // The empty string needs its own test because *end is then already the terminator. A
        // number too big for long long is clamped to the type's limit and so fails the range test.
        auto number = [&](long long lo, long long hi, long long& out) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            out = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || out < lo || out > hi) {
                error =
                    a + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string v;
        if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--main") {
            if (!value(o.mainScene)) return false;
        } else if (a == "--recipe") {
            if (!value(o.recipeFile)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--unlike") {
            if (!value(o.unlike)) return false;
        } else if (a == "--set") {
            if (!value(v)) return false;
            // Splits at the first '=' only, so "a=b=c" gives the key "a" and the value "b=c".
            const size_t eq = v.find('=');
            if (eq == std::string::npos) {
                error = "--set expects KEY=VALUE";
                return false;
            }
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--seed") {
            // The upper bound keeps the seed far below the 64-bit limit, so main can add the round
            // number to it without wrapping.
            if (!number(0, 1LL << 40, n)) return false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--count") {
            if (!number(1, 1000, n)) return false;
            o.count = static_cast<int>(n);
        } else if (a == "--map") {
            if (!number(1, 99999, n)) return false;
            o.map = static_cast<int>(n);
        } else if (a == "--verify") {
            while (i + 1 < argc && argv[i + 1][0] != '-') o.verify.push_back(argv[++i]);
        } else if (a == "--keep") {
            o.keep = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            error = a == "--help" ? "" : "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Takes the value at the nearest rank of the sorted copy, without interpolating. With 10 values
// and q = 0.9, 0.9 * 9 + 0.5 = 8.6 is cut to index 8, the ninth smallest; with 4 values the median
// is index 2, the upper of the middle two. No values give 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

// One line of figures for an accepted level. A negative window or fewest prints as "-", and fewest
// from 2 up prints as "2+". The window is a fraction shown as a rounded percentage: 0.25 gives
// 25%. The temporary strings behind c_str() live until snprintf returns, which is why they are
// built inside the call.
std::string Figures(const Rating& r) {
    char buffer[200];
    std::snprintf(
        buffer, sizeof buffer,
        "bends %d, path %.1f, clearance %.2f, window %s, fewest %s, hint %.1f s, score %.1f", r.bends,
        static_cast<double>(r.length), static_cast<double>(r.clearance),
        r.window < 0 ? "-" : (std::to_string(static_cast<int>(r.window * 100 + 0.5f)) + "%").c_str(),
        r.fewest < 0    ? "-"
        : r.fewest >= 2 ? "2+"
                        : std::to_string(r.fewest).c_str(),
        r.hintSeconds, static_cast<double>(r.Score()));
    return buffer;
}

}  // namespace

// Exit codes: 0 when every seed was accepted or every verified hint won at the slow pace, 1 when
// one did not or the recipe fails validation, 2 when the arguments, the recipe's text or the setup
// fail.
int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseArgs(argc, argv, o, error)) {
        if (!error.empty()) std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    Recipe recipe;
    if (!o.recipeFile.empty()) {
        std::ifstream in(o.recipeFile);
        std::stringstream text;
        text << in.rdbuf();
        // The stream is tested first, so a file that did not open never reaches ReadText, and the
        // message can tell "cannot read" from a parse error.
        if (!in || !recipe.ReadText(text.str(), error)) {
            std::fprintf(stderr, "levelgen: %s: %s\n", o.recipeFile.c_str(),
                         in ? error.c_str() : "cannot read");
            return 2;
        }
    }
    // The --set pairs go in after the recipe file and in the order given, so they act on what the
    // file set. Validate must follow both, since it judges the finished recipe.
    for (const auto& [key, value] : o.sets)
        if (!recipe.Set(key, value, error)) {
            std::fprintf(stderr, "levelgen: --set %s\n", error.c_str());
            return 2;
        }
    if (!recipe.Validate(error)) {
        std::fprintf(stderr, "levelgen: recipe cannot be met: %s\n", error.c_str());
        return 1;
    }

    // The asset root is asked for only after InitHeadless has been given the --assets folder,
    // because the default main scene is built from it.
    InitHeadless(o.assets);
    const std::string assets = Platform::Assets::Root();
    if (o.mainScene.empty()) o.mainScene = (fs::path(assets) / "scenes" / "MainScene.json").string();
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal. The folder is made after the recipe checks, so their early
    // returns have nothing to remove; the returns below do.
    char dirTemplate[] = "/tmp/levelgen-XXXXXX";
    const char* tmp = mkdtemp(dirTemplate);
    if (!tmp) {
        std::fprintf(stderr, "levelgen: cannot make a work folder in /tmp\n");
        return 2;
    }
    const std::string work = tmp;
    Prover prover;
    if (!prover.Open(o.mainScene, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        fs::remove_all(work);
        return 2;
    }
    if (!o.verify.empty()) {
        // The hint of each level at the bot's pace (30 logical pixels a frame) and at a person's (12).
        int slowLosses = 0;
        for (const std::string& file : o.verify) {
            std::vector<Platform::Vector2> markers;
            Platform::Vector2 reward, hand;
            std::string why;
            if (!prover.ReadLevel(file, markers, reward, hand, why)) {
                std::printf("%s: %s\n", file.c_str(), why.c_str());
                ++slowLosses;
                continue;
            }
            // Copied once for this file, so both plays below use the same waits and differ only in
            // pace.
            const std::vector<float> waits = prover.waits();
            const Play fast = prover.PlayPath(file, markers, 0.0, 30.0f, waits);
            const Play slow = prover.PlayPath(file, markers, 0.0, 12.0f, waits);
            // Only the slow play decides the exit code; a loss at the fast pace is printed but not
            // counted. A file that cannot be read counts as a loss too.
            if (slow.result != "win") ++slowLosses;
            std::printf("%-40s bot pace: %s in %.1f s, person's pace: %s in %.1f s\n",
                        fs::path(file).stem().string().c_str(), fast.result.c_str(), fast.seconds,
                        slow.result.c_str(), slow.seconds);
        }
        fs::remove_all(work);
        return slowLosses == 0 ? 0 : 1;
    }
    Generator gen(prover, work);
    if (!o.unlike.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(o.unlike, ec)) {
            const std::string stem = entry.path().stem().string();
            // rfind from position 0 can match only at the start, so this is a prefix test:
            // "SceneMap 12.json" is taken, "MainScene.json" is passed over.
            if (entry.path().extension() != ".json" || stem.rfind("SceneMap ", 0) != 0) continue;
            std::vector<Platform::Vector2> hint;
            Platform::Vector2 reward, hand;
            // OfPlayingLevel looks at whatever map the gameplay controller holds at that moment,
            // so the fingerprint must be taken right after this entry is read and before the next
            // one.
            if (prover.ReadLevel(entry.path().string(), hint, reward, hand, error))
                gen.unlike.push_back(Fingerprint::OfPlayingLevel());
        }
    }
    // Progress goes to stderr, so it is shown only when descriptor 2 is a terminal; the result
    // lines on stdout stay free of it.
    const bool tty = isatty(2) && !o.quiet;
    int accepted = 0;
    std::vector<double> times;
    for (int i = 0; i < o.count; ++i) {
        // Seeds run on from the first: --seed 7 --count 3 tries 7, 8 and 9. A refused seed is not
        // replaced, so fewer than --count levels can come out.
        const uint64_t seed = o.seed + static_cast<uint64_t>(i);
        // Numbers advance with accepted levels and not with seeds, so failures leave no gaps: with
        // --map 12 and two accepted so far, the next candidate is again 14 until one passes.
        const int map = o.map > 0 ? o.map + accepted : 0;
        const std::string name = "SceneMap " + std::to_string(map > 0 ? map : 900000 + i);
        // The callback holds references to this round's locals, such as seed, so it has to be set
        // anew in every round.
        if (tty)
            gen.progress = [&](const Outcome& so) {
                std::fprintf(
                    stderr,
                    "\r\033[Klevel %d/%d, seed %llu: %d layouts, %d drags played, %d accepted, %.0f s left",
                    i + 1, o.count, static_cast<unsigned long long>(seed), so.layouts, so.played, accepted,
                    std::max(0.0, recipe.seconds - so.seconds));
            };
        Outcome out = gen.Propose(recipe, seed, name);
        if (tty) std::fprintf(stderr, "\r\033[K");
        // Recorded before the verdict, so the closing percentiles cover refused seeds as well.
        times.push_back(out.seconds);
        if (!out.accepted) {
            std::printf("seed %-6llu FAIL  %s\n", static_cast<unsigned long long>(seed),
                        out.Verdict(recipe).c_str());
            std::fflush(stdout);
            continue;
        }
        // The level checker's own test, on the very file that is written: the hint wins, the straight drag
        // does not.
        const std::string file = (fs::path(work) / (name + ".json")).string();
        {
            // The inner block closes the stream, which flushes the text to disk before ReadLevel
            // opens the same file.
            std::ofstream f(file, std::ios::binary | std::ios::trunc);
            f << out.layout.SceneJson();
        }
        std::vector<Platform::Vector2> markers;
        Platform::Vector2 reward, hand;
        if (!prover.ReadLevel(file, markers, reward, hand, error)) markers.clear();
        const Play hint = prover.PlayPath(file, markers, 0.0, 30.0f, prover.waits());
        const Play straight = prover.PlayStraight(file);
        if (hint.result != "win" || straight.result == "win") {
            std::printf(
                "seed %-6llu FAIL  the written level does not pass the check (hint %s, straight %s)%s\n",
                static_cast<unsigned long long>(seed), hint.result.c_str(), straight.result.c_str(),
                o.keep ? (": kept as " + file).c_str() : "");
            continue;
        }
        ++accepted;
        std::string where = "(not written)";
        if (!o.out.empty()) {
            fs::create_directories(o.out);
            const fs::path dest = fs::path(o.out) / (name + ".json");
            // Without overwrite_existing, copy_file would throw when a level of that name is
            // already there.
            fs::copy_file(file, dest, fs::copy_options::overwrite_existing);
            where = dest.string();
        }
        // The new level joins the list that --unlike fills, so later seeds of this run meet it
        // there as well.
        gen.unlike.push_back(Fingerprint::OfPlayingLevel());
        std::printf("seed %-6llu ok    %.1f s, %d layouts, %d drags: %s -> %s\n",
                    static_cast<unsigned long long>(seed), out.seconds, out.layouts, out.played,
                    Figures(out.rating).c_str(), where.c_str());
        std::fflush(stdout);
    }
    if (o.count > 1)
        std::printf("%d of %d accepted; seconds per level: median %.1f, 90th percentile %.1f, max %.1f\n",
                    accepted, o.count, Percentile(times, 0.5), Percentile(times, 0.9),
                    Percentile(times, 1.0));
    if (o.keep)
        std::printf("work folder kept: %s\n", work.c_str());
    else
        fs::remove_all(work);
    return accepted == o.count ? 0 : 1;
}
