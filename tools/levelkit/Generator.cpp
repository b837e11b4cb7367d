/*
 * Searches for a level that meets a recipe by proposing layouts and having the prover play them.
 * Propose puts each layout through a row of tests, starting with geometric ones that need no play
 * and ending with the hunt for a one-bend win, and counts the first test it fails. Write saves
 * every try under the same scene name, so the file the prover plays must be rewritten whenever the
 * layout or its hint changes. RateFile plays a hint path and fills the Rating that Propose
 * compares with the target, and Verdict turns the failure counts into one line.
 */
#include "Generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "PathSearch.h"

namespace LevelKit {

namespace fs = std::filesystem;

namespace {

constexpr int kCandidates = 8;         // candidate paths played per layout at most
constexpr float kLeastWindow = 0.4f;   // a timing level must be won from this share of start times
constexpr int kWindowSamples = 8;      // start times tried over a patrol's cycle
constexpr float kJitter = 0.05f;       // a hint path must still win with its markers moved this much
constexpr float kPersonSpeed = 12.0f;  // a person's finger, logical pixels a frame (the bot's is 30)

// The scene file keeps two decimals; the path is played as it will be read back.
Path Rounded(const Path& path) {
    Path out;
    for (const Platform::Vector2& p : path)
        out.push_back({std::round(p.x * 100.0f) / 100.0f, std::round(p.y * 100.0f) / 100.0f});
    return out;
}

std::vector<Platform::Vector2> Shifted(const Path& path, Platform::Vector2 by) {
    std::vector<Platform::Vector2> out = ToWorld(path);
    // Writing i + 1 < size() rather than i < size() - 1 keeps an empty path from wrapping round to
    // a huge bound. A path of two points comes back unshifted.
    for (size_t i = 1; i + 1 < out.size(); ++i) out[i] = out[i] + by;  // the hand and the reward stay
    return out;
}

}  // namespace

// Layouts keep their points relative to the root, while the prover and Clearance take world
// points, so hints pass through here before either use.
std::vector<Platform::Vector2> ToWorld(const std::vector<Platform::Vector2>& local) {
    std::vector<Platform::Vector2> out;
    for (const Platform::Vector2& p : local) out.push_back(p + Platform::Vector2{0.0f, kRootDrop});
    return out;
}

float Rating::Score() const {
    // Clearance of 0.3 or more adds nothing, 0.05 or less adds the full 1.5. Two bends, a length
    // of 8 and a clearance of 0.175 score 2 + 2 + 0.75 = 4.75; a window of 0.5 would add 1 more. A
    // negative window means no timing was measured.
    const float tight = std::clamp((0.3f - clearance) / 0.25f, 0.0f, 1.0f);
    const float timing = window >= 0.0f ? 2.0f * (1.0f - window) : 0.0f;
    return static_cast<float>(bends) + length / 4.0f + 1.5f * tight + timing;
}

std::string Outcome::Verdict(const Recipe& recipe) const {
    // The most frequent failure leads the line; on a tie the one listed earlier in the enum wins.
    int worst = 0;
    for (int i = 1; i < static_cast<int>(Failure::count); ++i)
        if (failures[i] > failures[worst]) worst = i;
    const Failure f = static_cast<Failure>(worst);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "no level after %d layouts in %.1f s: %s", layouts, seconds,
                  FailureText(f));
    std::string line = buffer;
    // bestScore is set only by layouts whose score missed the target, so it can still be negative
    // when other checks caused these failures.
    if ((f == Failure::tooEasy || f == Failure::tooHard) && bestScore >= 0) {
        std::snprintf(buffer, sizeof buffer, " (target %.1f +- %.1f, closest %.1f)",
                      static_cast<double>(recipe.difficulty), static_cast<double>(recipe.tolerance),
                      static_cast<double>(bestScore));
        line += buffer;
    }
    std::snprintf(buffer, sizeof buffer, " (%d of %d layouts; others:", failures[worst], layouts);
    line += buffer;
    for (int i = 0; i < static_cast<int>(Failure::count); ++i)
        if (i != worst && failures[i] > 0) {
            line += ' ';
            line += std::to_string(failures[i]);
            line += ' ';
            line += FailureText(static_cast<Failure>(i));
            line += ',';
        }
    if (line.back() == ',') line.pop_back();
    return line + ")";
}

float Generator::MeasuredClearance(const std::string& file, const Layout& layout) {
    std::vector<Platform::Vector2> hint;
    Platform::Vector2 reward, hand;
    std::string error;
    // Called to load the level, since Clearance is given only the path; the values read are not
    // used. A level that cannot be read counts as clearance 0, which scores as the tightest.
    if (!prover_.ReadLevel(file, hint, reward, hand, error)) return 0.0f;
    return Clearance(ToWorld(layout.hint));
}

std::string Generator::Write(const Layout& layout) const {
    const fs::path file = fs::path(workDir_) / (layout.name + ".json");
    // The stream closes when this function returns, so the text is on file before the prover opens
    // it. The previous try under this name is overwritten.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << layout.SceneJson();
    return file.string();
}

// Returns false at the first required play that does not win. out may already be filled when the
// slower play fails, so it is valid only on true. counts may be null.
bool Generator::RateFile(const std::string& file, const Layout& layout, bool bends, Rating& out,
                         Outcome* counts) {
    const Play hint = prover_.PlayPath(file, ToWorld(layout.hint));
    if (counts) ++counts->played;
    if (hint.result != "win") return false;
    // A player does not follow the markers exactly: the path must not hang on a hair.
    for (Platform::Vector2 by :
         {Platform::Vector2{kJitter, kJitter}, Platform::Vector2{-kJitter, -kJitter}}) {
        if (counts) ++counts->played;
        if (prover_.PlayPath(file, Shifted(layout.hint, by)).result != "win") return false;
    }
    // Propose passes the same Rating for every candidate path, so values from an earlier one must
    // be cleared.
    out = Rating{};
    out.bends = hint.bends;
    out.hintSeconds = hint.seconds;
    out.length = PathLength(layout.hint);
    out.clearance = MeasuredClearance(file, layout);
    if (layout.Moves()) {
        // One cycle is the walk there and back of the slowest patrol: 2.6 seconds one way gives
        // 5.2. With 8 samples the starts are then 0.65 seconds apart, the first being the play at
        // once that has already won.
        float period = 0;
        for (const Piece& p : layout.pieces)
            if (p.kind == Kind::patrol) period = std::max(period, 2.0f * p.patrolSeconds);
        int wins = 1;  // the press at once, just played
        for (int i = 1; i < kWindowSamples; ++i) {
            if (counts) ++counts->played;
            if (prover_.PlayPath(file, ToWorld(layout.hint), period * i / kWindowSamples).result == "win")
                ++wins;
        }
        out.window = static_cast<float>(wins) / kWindowSamples;
    }
    // A person's finger is slower than the bot's: moving dangers meet it elsewhere, and the arm swings
    // round corners differently. The hint must win at that pace too.
    if (counts) ++counts->played;
    if (prover_.PlayPath(file, ToWorld(layout.hint), 0.0, kPersonSpeed).result != "win") return false;
    if (bends) {
        int tried = 0;
        out.fewest = prover_.FewestBends(file, 20, 36, &tried);
        if (counts) counts->played += tried + 1;
    }
    return true;
}

Outcome Generator::Propose(const Recipe& recipe, uint64_t seed, const std::string& sceneName) {
    Outcome o;
    // One Rng runs through all tries, so a failed layout moves the stream on and the next one
    // differs.
    Rng rng(seed);
    const Room room = RoomOf(recipe);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto fail = [&](Failure f) { ++o.failures[static_cast<int>(f)]; };
    // Below zero so that the first pass reports at once; later reports are at least 0.2 seconds
    // apart.
    auto lastReport = -1.0;
    // Both limits are tested only between layouts, so the last one may run past the allowed
    // seconds.
    while (o.layouts < recipe.tries && elapsed() < recipe.seconds) {
        o.seconds = elapsed();
        if (progress && o.seconds - lastReport > 0.2) {
            lastReport = o.seconds;
            progress(o);
        }
        ++o.layouts;
        Layout layout;
        Failure why;
        if (!LayOut(recipe, rng, layout, why)) {
            fail(why);
            continue;
        }
        // Set after LayOut, which resets the whole layout, and before Write, which takes the file
        // name from it.
        layout.name = sceneName;
        // Trivial at a glance: nothing stands between the hand and the reward.
        if (!layout.Moves() && SegmentClear(layout, layout.HandRest(), layout.reward, 0.0f, 0.2f)) {
            fail(Failure::trivial);
            continue;
        }
        const std::vector<Path> paths = CandidatePaths(layout, room, kCandidates, rng);
        if (paths.empty()) {
            fail(Failure::noPath);
            continue;
        }
        // A quick guess at the difficulty before anything is played: a path far too short is too easy.
        layout.hint = paths.front();
        // Refuses a path whose length and inner points alone far exceed the target. At difficulty
        // 5 with tolerance 1 the limit is 9, so a length of 30 with 4 inner points, 7.5 + 2, is
        // refused. Each path needs at least two points here, or size() - 2 would wrap.
        if (PathLength(paths.front()) / 4.0f + static_cast<float>(paths.front().size() - 2) * 0.5f >
            recipe.difficulty + recipe.tolerance + 3.0f) {
            fail(Failure::tooHard);
            continue;
        }
        const std::string file = Write(layout);
        ++o.played;
        if (prover_.PlayStraight(file).result == "win") {
            fail(Failure::trivial);
            continue;
        }
        bool won = false;
        Rating rating;
        // The first path that wins is kept. The file is rewritten for each one, so both
        // layout.hint and the file hold the winning path afterwards. The bend search is switched
        // off here and left for the end.
        for (const Path& path : paths) {
            layout.hint = Rounded(path);
            Write(layout);
            if (RateFile(file, layout, false, rating, &o)) {
                won = true;
                break;
            }
        }
        if (!won) {
            fail(Failure::hintLost);
            continue;
        }
        // With 8 samples, 3 wins give 0.375 and are refused, while 4 give 0.5 and pass.
        if (rating.window >= 0.0f && rating.window < kLeastWindow) {
            fail(Failure::tooHard);
            continue;
        }
        if (rating.length < recipe.minLength) {
            fail(Failure::tooEasy);
            continue;
        }
        const float score = rating.Score();
        if (std::fabs(score - recipe.difficulty) > recipe.tolerance) {
            if (o.bestScore < 0 ||
                std::fabs(score - recipe.difficulty) < std::fabs(o.bestScore - recipe.difficulty))
                o.bestScore = score;
            fail(score < recipe.difficulty ? Failure::tooEasy : Failure::tooHard);
            continue;
        }
        if (!unlike.empty()) {
            std::vector<Platform::Vector2> h;
            Platform::Vector2 r, hand;
            std::string error;
            // OfPlayingLevel looks at whichever level is loaded, so this one must be read in
            // first; the returned points are not needed.
            prover_.ReadLevel(file, h, r, hand, error);
            const Fingerprint f = Fingerprint::OfPlayingLevel();
            if (std::any_of(unlike.begin(), unlike.end(), [&](const Fingerprint& u) {
                    return Fingerprint::Similarity(f, u) >= kNearDuplicate;
                })) {
                fail(Failure::similar);
                continue;
            }
        }
        // Comes last because it plays many drags, and by now only layouts that passed all other
        // tests are left.
        if (recipe.oneBendProof) {
            int tried = 0;
            rating.fewest = prover_.FewestBends(file, 20, 36, &tried);
            o.played += tried + 1;
            if (rating.fewest < 2) {
                fail(Failure::oneBend);
                continue;
            }
        }
        // Leaving the loop here means no further Write, so the file still holds the accepted
        // level.
        o.accepted = true;
        o.layout = layout;
        o.rating = rating;
        break;
    }
    o.seconds = elapsed();
    return o;
}

}  // namespace LevelKit
