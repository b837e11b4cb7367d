/*
 * Serves the HTTP routes on top of cpp-httplib. Bind makes the plain or TLS server, sets its
 * limits, registers the routes and takes the port; Run then blocks until Stop. A request first
 * passes the pre-routing handler, which refuses climbing paths and addresses over their rate; its
 * route then checks the key where one is asked for, validates the input and calls the store or
 * reads a watched file. Handlers run at the same time on pool threads, so the rate buckets and
 * cached files they share are guarded by mutexes.
 */
#include "Server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "Dashboard.h"
#include "Validator.h"

namespace Services {
namespace {

using Clock = std::chrono::steady_clock;

// The status goes out twice, as the HTTP status and as the text `code` in the JSON. The frequent
// 200 "ok" is a ready literal, which saves building a JSON object.
void Answer(httplib::Response& res, int status, const std::string& msg) {
    res.status = status;
    if (status == 200 && msg == "ok")
        return res.set_content(R"({"code":"200","msg":"ok"})", "application/json");
    res.set_content(nlohmann::json{{"code", std::to_string(status)}, {"msg", msg}}.dump(),
                    "application/json");
}

// Token bucket per client address, in shards by address so that request threads seldom wait for each other.
class RateLimiter {
  public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}
    bool Allow(const std::string& address) {
        // An address hashes to the same shard each time, so that shard's lock is enough to guard
        // its bucket.
        Shard& shard = shards_[std::hash<std::string>{}(address) % kShards];
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto now = Clock::now();
        auto& buckets = shard.buckets;
        // The limit is 100000 / 16 = 6250 addresses per shard. Past it the whole shard is emptied
        // and its clients start again with a full burst.
        if (buckets.size() > 100000 / kShards) buckets.clear();  // bounded memory under address floods
        // A new address starts with a full bucket; try_emplace leaves an existing one as it is.
        Bucket& b = buckets.try_emplace(address, Bucket{burst_, now}).first->second;
        // Refills by the time passed, up to the burst. At 50 per second and a burst of 100, a
        // bucket holding 10 has 35 after half a second and 100, not 110, after two.
        b.tokens = std::min(burst_, b.tokens + rate_ * std::chrono::duration<double>(now - b.last).count());
        b.last = now;
        // The refill is already stored, so a refused client keeps its fraction of a token and gets
        // through once it adds up to 1.
        if (b.tokens < 1.0) return false;
        b.tokens -= 1.0;
        return true;
    }

  private:
    struct Bucket {
        // As of `last`, and fractional; a request costs one whole token.
        double tokens;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 16;
    double rate_, burst_;
    Shard shards_[kShards];
};

// A file re-read whenever its size or modification time changes, so that edits take effect at once.
class WatchedFile {
  public:
    explicit WatchedFile(std::string path) : path_(std::move(path)) {}
    // The current text; false when the file is missing.
    bool Read(std::string& text) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        // Any difference counts, not just a newer time, so an older copy put back in place is
        // noticed too.
        if (!loaded_ || st.st_mtim.tv_sec != mtime_.tv_sec || st.st_mtim.tv_nsec != mtime_.tv_nsec ||
            st.st_size != size_) {
            std::ifstream in(path_, std::ios::binary);
            // A failed open leaves the cached text and stamp untouched, so the next call tries
            // again.
            if (!in) return false;
            std::stringstream s;
            s << in.rdbuf();
            text_ = s.str();
            // The stamp from before the reading is kept: if the file is edited in between, the
            // stamp on disk differs and the next call reads it again.
            mtime_ = st.st_mtim;
            size_ = st.st_size;
            loaded_ = true;
        }
        // Copied while the lock is held, since another thread may replace text_ right after.
        text = text_;
        return true;
    }

  private:
    std::string path_;
    std::mutex mutex_;
    bool loaded_ = false;
    timespec mtime_{};
    off_t size_ = 0;
    std::string text_;
};

// The configuration files name the server's own address as {{BASE}}.
std::string WithBase(const std::string& text, const std::string& base) {
    std::string out;
    size_t from = 0;
    // 8 is the length of the placeholder. In "a{{BASE}}b" it is found at 1, "a" and the base are
    // appended, and the search goes on at 9, leaving "b" for the tail. The inserted base is not
    // searched itself.
    for (size_t at; (at = text.find("{{BASE}}", from)) != std::string::npos; from = at + 8) {
        out.append(text, from, at - from);
        out += base;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// The value becomes part of a file name, so it must pass here before a path is built from it.
bool IsEnvironment(const std::string& e) {
    return e == "RELEASED" || e == "DEV";
}

// The name becomes part of a path, so neither dot nor slash may pass: "cube_2" is accepted, "Cube"
// and "a.b" are not.
bool IsIconName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

struct Server::Impl {
    RateLimiter limiter;
    // Entries are not removed, and each file sits behind its own pointer, so a reference from File
    // stays valid when the map grows.
    std::unordered_map<std::string, std::unique_ptr<WatchedFile>> files;
    std::mutex filesMutex;
    Impl(double rate, double burst) : limiter(rate, burst) {}
    // filesMutex covers just the look-up; the disk is read later under the file's own lock, so a
    // slow read holds up only requests for that file.
    WatchedFile& File(const std::string& path) {
        std::lock_guard<std::mutex> lock(filesMutex);
        auto& f = files[path];
        if (!f) f = std::make_unique<WatchedFile>(path);
        return *f;
    }
};

// impl_ is declared before config_ and so is initialised first. It needs the rates from `config`
// before that is moved away; swapping the two members would break this.
Server::Server(ServerConfig config, Store& store)
    : impl_(std::make_unique<Impl>(config.ratePerSecond, config.rateBurst)),
      config_(std::move(config)),
      store_(store) {}

Server::~Server() {
    Stop();
}

bool Server::Bind(std::string& error) {
    if (config_.plain) {
        http_ = std::make_unique<httplib::Server>();
    } else {
        auto ssl = std::make_unique<httplib::SSLServer>(config_.certFile.c_str(), config_.keyFile.c_str());
        if (!ssl->is_valid()) {
            error = "the TLS certificate or key cannot be used";
            return false;
        }
        http_ = std::move(ssl);
    }
    // At least 4 workers whatever the settings say: 1 gives 4, 64 stays 64.
    const int threads = std::max(4, config_.threads);
    // The library calls this when it starts to listen, and owns the pool it gets.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(config_.maxBodyBytes);
    http_->set_tcp_nodelay(true);  // the library leaves Nagle on: 40 ms stalls per request with delayed ACKs
    // A client that stalls for 5 seconds gives its worker thread back.
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_max_count(100000);
    // The library listens with a backlog of 5; many clients connecting at once need a longer one, set again
    // on the bound socket (Linux takes a second listen as a new backlog).
    auto socket = std::make_shared<int>(-1);
    // The library calls this when it makes the socket, so it must be set before binding. It
    // replaces the library's own options, hence SO_REUSEADDR here: without it a restart can fail
    // while old connections linger. The shared pointer keeps the number alive for the stored
    // callback after Bind returns.
    http_->set_socket_options([socket](int fd) {
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *socket = fd;
    });
    Routes();
    // Both ways give the bound port or a negative number. With port 0 the library picks a free
    // port, which port() then reports.
    port_ = config_.port == 0 ? http_->bind_to_any_port(config_.host)
                              : (http_->bind_to_port(config_.host, config_.port) ? config_.port : -1);
    if (port_ <= 0) {
        error = "cannot listen on the configured address";
        return false;
    }
    if (*socket >= 0) ::listen(*socket, 4096);
    return true;
}

// Blocks the calling thread. Without an earlier Bind there is no server, and it returns at once.
void Server::Run() {
    if (http_) http_->listen_after_bind();
}

// Meant to be called from another thread while Run blocks; before Bind it does nothing.
void Server::Stop() {
    if (http_) http_->stop();
}

// The handlers keep references to config_, store_ and *impl_, not copies, so all three must stay
// in place as long as the server runs.
void Server::Routes() {
    httplib::Server& s = *http_;
    const ServerConfig& c = config_;
    Store& store = store_;
    Impl& impl = *impl_;

    s.set_pre_routing_handler([&impl](const httplib::Request& req, httplib::Response& res) {
        // A path that climbs ("..", also encoded) is refused before any route sees it.
        bool climbs = req.path.find("..") != std::string::npos;
        // The raw target is searched as well, in lower case, so "%2E%2e" matches. It includes the
        // query, so "?a=%2e%2e" is refused too.
        if (!climbs && req.target.find('%') != std::string::npos) {
            std::string lower = req.target;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            climbs = lower.find("%2e%2e") != std::string::npos || lower.find(".%2e") != std::string::npos ||
                     lower.find("%2e.") != std::string::npos;
        }
        if (climbs) {
            Answer(res, 400, "path refused");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Comes after the path check, so a refused path costs no token; other requests take one,
        // /health included.
        if (!impl.limiter.Allow(req.remote_addr)) {
            res.set_header("Retry-After", "1");
            Answer(res, 429, "too many requests");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A reply that already has a body is left alone; one without, such as for an unknown path,
    // gets the JSON form here.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Answer(res, res.status, res.status == 413 ? "body too large" : "not found");
    });

    s.Get("/health",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    // The logging endpoint: one record per POST, the API key in the query.
    s.Post("/", [&c, &store](const httplib::Request& req, httplib::Response& res) {
        // The key is checked before the body is parsed, so an unknown caller costs one hash and no
        // validation.
        if (!KeyMatches(req.get_param_value("apikey"), c.apiKeySha256))
            return Answer(res, 401, "unknown api key");
        Record r;
        std::string error;
        if (!ValidateRecord(req.body, r, error)) return Answer(res, 400, error);
        // User records replace earlier ones through UpsertUser, while this route only appends;
        // together with the opposite check in the user route, each kind has one way in.
        if (r.kind == "cs_notify_user") return Answer(res, 400, "user records go to /api/user.jsp");
        // 200 is sent only after the store has reported success, so a client that gets 503 knows
        // its record was not confirmed.
        if (!store.Append({std::move(r)})) return Answer(res, 503, "the store is unavailable");
        Answer(res, 200, "ok");
    });

    s.Post("/api/user.jsp", [&c, &store](const httplib::Request& req, httplib::Response& res) {
        if (!KeyMatches(req.get_header_value("access-key"), c.accessKeySha256))
            return Answer(res, 401, "unknown access key");
        Record r;
        std::string error;
        if (!ValidateRecord(req.body, r, error)) return Answer(res, 400, error);
        if (r.kind != "cs_notify_user") return Answer(res, 400, "not a user record");
        if (!store.UpsertUser(r)) return Answer(res, 503, "the store is unavailable");
        Answer(res, 200, "ok");
    });

    s.Get("/api/remote_config.jsp", [&c, &impl](const httplib::Request& req, httplib::Response& res) {
        if (!KeyMatches(req.get_header_value("access-key"), c.accessKeySha256))
            return Answer(res, 401, "unknown access key");
        const std::string env = req.get_param_value("environment");
        if (!IsEnvironment(env)) return Answer(res, 400, "environment must be RELEASED or DEV");
        if (req.get_param_value("player_id").size() > 128) return Answer(res, 400, "player_id too long");
        std::string text;
        if (!impl.File(c.configDir + "/remote_config/" + env + ".json").Read(text))
            return Answer(res, 404, "no configuration for this environment");
        // The base is filled in before parsing, so publicUrl has to be valid inside a JSON string.
        text = WithBase(text, c.publicUrl);
        // The ordered type keeps the file's key order. With `false` a syntax error gives a
        // discarded value instead of an exception; that is no object, so a broken file ends in the
        // 503 below.
        const nlohmann::ordered_json data = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!data.is_object()) return Answer(res, 503, "the configuration file is not a JSON object");
        nlohmann::ordered_json out = {{"code", "0"}, {"msg", "ok"}, {"data", data}};
        res.set_content(out.dump(), "application/json");
    });

    s.Get("/api/remote_values", [&c, &impl](const httplib::Request& req, httplib::Response& res) {
        // A missing parameter means RELEASED, but one given empty is refused by the next check.
        std::string env = req.has_param("environment") ? req.get_param_value("environment") : "RELEASED";
        if (!IsEnvironment(env)) return Answer(res, 400, "environment must be RELEASED or DEV");
        std::string text;
        if (!impl.File(c.configDir + "/remote_values/" + env + ".json").Read(text))
            return Answer(res, 404, "no remote values");
        const nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
        if (!values.is_object()) return Answer(res, 503, "the remote values file is not a JSON object");
        // Dumped from the parsed values, so the reply is compact with sorted keys; {{BASE}} is not
        // replaced here.
        res.set_content(values.dump(), "application/json");
    });

    // Analytics events: {"event": name, "params": {name: text or number}, "player": id}.
    s.Post("/api/analytics", [&c, &store](const httplib::Request& req, httplib::Response& res) {
        if (!KeyMatches(req.get_header_value("access-key"), c.accessKeySha256))
            return Answer(res, 401, "unknown access key");
        const nlohmann::json e = nlohmann::json::parse(req.body, nullptr, false);
        // The order matters: the look-up needs an object that has the key, and get needs a string.
        if (!e.is_object() || !e.contains("event") || !e["event"].is_string() ||
            !IsEventName(e["event"].get<std::string>()))
            return Answer(res, 400, "an event needs a name of letters, digits and '_'");
        // Missing `params` count as an empty object; a value of another type comes through and
        // fails the next check.
        nlohmann::json params = e.value("params", nlohmann::json::object());
        if (!params.is_object() || params.size() > 25)
            return Answer(res, 400, "params must be an object of 25 at most");
        // Nested objects, arrays, booleans and null are refused, and text is measured in bytes:
        // 100 pass, 101 do not.
        for (auto& [k, v] : params.items())
            if (!IsEventName(k) || !(v.is_string() || v.is_number()) ||
                (v.is_string() && v.get<std::string>().size() > 100))
                return Answer(res, 400, "bad parameter '" + k.substr(0, 40) + "'");
        const std::string player = e.value("player", std::string());
        if (player.size() > 128) return Answer(res, 400, "player too long");
        if (!store.AppendEvent(e["event"].get<std::string>(), params.dump(), player))
            return Answer(res, 503, "the store is unavailable");
        Answer(res, 200, "ok");
    });

    s.Get("/more_game/files/android.xml", [&c, &impl](const httplib::Request&, httplib::Response& res) {
        std::string text;
        // A missing feed is answered in plain text, unlike the JSON errors elsewhere.
        if (!impl.File(c.configDir + "/feed/android.xml").Read(text)) {
            res.status = 404;
            res.set_content("Page not found", "text/plain");
            return;
        }
        res.set_content(WithBase(text, c.publicUrl), "application/xml");
    });

    // The group takes one path part without a slash, "cube" from "/more_game/icons/cube.png";
    // IsIconName narrows it further before it reaches a file path.
    s.Get(R"(/more_game/icons/([^/]+)\.png)",
          [&c, &impl](const httplib::Request& req, httplib::Response& res) {
              const std::string name = req.matches[1];
              if (!IsIconName(name)) return Answer(res, 400, "bad icon name");
              std::string bytes;
              if (!impl.File(c.configDir + "/icons/" + name + ".png").Read(bytes))
                  return Answer(res, 404, "no such icon");
              res.set_content(bytes, "image/png");
          });

    // The summary is made anew for each request, so the page's cost is that of Summarise.
    s.Get("/dashboard", [&store](const httplib::Request&, httplib::Response& res) {
        res.set_content(DashboardPage(store.Summarise()), "text/html; charset=utf-8");
    });
}

}  // namespace Services
