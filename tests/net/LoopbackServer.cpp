#include "LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

namespace LongarmTest {
namespace {

constexpr size_t kBig = 10u * 1024 * 1024;
// 1 GiB, which the /bomb route feeds to the compressor in 1024 pieces of 1 MiB.
constexpr long long kBombZeros = 1024LL * 1024 * 1024;

// A throwaway self-signed certificate for 127.0.0.1 and localhost, made in memory for each server.
struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Set only after the file was written, so an empty string tells the server's constructor that
    // there is no certificate to use.
    std::string pemFile;

    Certificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) return;
        // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::random_device{}() & 0x7fffffff));
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Url() uses the address and not a name, so the IP entry is what lets a client's host
        // check pass. CA:TRUE lets the same certificate serve as its own trust anchor.
        const std::pair<int, const char*> extensions[] = {
            {NID_basic_constraints, "critical,CA:TRUE"},
            {NID_subject_key_identifier, "hash"},
            {NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
        };
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            if (ext) {
                X509_add_ext(cert, ext, -1);
                X509_EXTENSION_free(ext);
            }
        }
        // The signature covers the fields set above, so it has to come after the last change to
        // them.
        X509_sign(cert, key, EVP_sha256());

        char path[] = "/tmp/longarm-test-ca-XXXXXX";
        int fd = mkstemp(path);
        if (fd < 0) return;
        FILE* f = fdopen(fd, "w");
        if (f && PEM_write_X509(f, cert) == 1) pemFile = path;
        if (f) std::fclose(f);
    }
    ~Certificate() {
        if (!pemFile.empty()) std::remove(pemFile.c_str());
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

int Number(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

struct LoopbackServer::Impl {
    Kind kind;
    // Declared before the server so that it is destroyed after it, since the server is set up with
    // this key and certificate.
    std::unique_ptr<Certificate> certificate;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::atomic<long long> bombZeros{0};
    // caFile() returns a reference, so plain HTTP needs an empty string that lives as long as the
    // server.
    std::string noCa;

    // Sleeps in short steps so that stopping the server never waits for a misbehaving route.
    bool Nap(std::chrono::milliseconds total) {
        // Counts planned sleep and not the clock: 200 ms is twenty steps and takes slightly longer
        // in real time. False means that the server is stopping and the route should give up.
        for (auto slept = std::chrono::milliseconds(0); slept < total;
             slept += std::chrono::milliseconds(10)) {
            if (stopping) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stopping;
    }

    void Routes(httplib::Server& s);
};

void LoopbackServer::Impl::Routes(httplib::Server& s) {
    s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // HEAD needs no entry of its own, because httplib answers it from the GET handlers.
    auto every = [&s](const std::string& pattern, httplib::Server::Handler h) {
        s.Get(pattern, h);
        s.Post(pattern, h);
        s.Put(pattern, h);
        s.Patch(pattern, h);
        s.Delete(pattern, h);
    };
    every("/ok",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    every("/status/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("server error", "text/plain");
    });
    every("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::ostringstream out;
        out << "method " << req.method << "\n";
        for (const auto& [name, value] : req.headers) out << name << ": " << value << "\n";
        out << "body " << req.body;
        res.set_content(out.str(), "application/octet-stream");
    });
    every("/hang", [this](const httplib::Request&, httplib::Response& res) {
        Nap(std::chrono::milliseconds(8000));
        res.set_content("late", "text/plain");
    });
    every("/trickle", [this](const httplib::Request&, httplib::Response& res) {
        // httplib calls the provider again and again until it returns false or calls done(). This
        // one never calls done(), so the stream ends only when the server stops or a write fails.
        res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
            if (!Nap(std::chrono::milliseconds(200))) return false;
            return sink.write("x", 1);
        });
    });
    // Here length is the end offset and not the number of bytes left, so length - offset is what
    // remains. A call sends at most 64 KiB, which makes 160 full blocks for 10 MiB.
    auto big = [](size_t offset, size_t length, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'b');
        return sink.write(block.data(), std::min(block.size(), length - offset));
    };
    every("/big/length", [big](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kBig, "application/octet-stream",
                                 [big](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // httplib passes the bytes that remain, while big wants the
                                     // end. After the first block that is 65536 + 10420224 =
                                     // 10485760, the full size.
                                     return big(offset, offset + length, sink);
                                 });
    });
    every("/big/chunked", [big](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [big](size_t offset, httplib::DataSink& sink) {
                                             if (offset >= kBig) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return big(offset, kBig, sink);
                                         });
    });
    every("/big/close", [big](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider("application/octet-stream", [big](size_t offset, httplib::DataSink& sink) {
            if (offset >= kBig) {
                sink.done();
                return true;
            }
            return big(offset, kBig, sink);
        });
    });
    every("/bomb", [this](const httplib::Request&, httplib::Response& res) {
        // The provider runs after this handler has returned, so the compressor state lives on the
        // heap and is shared with the provider and the release callback.
        auto z = std::make_shared<z_stream>();
        *z = z_stream{};
        // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its
        // own.
        deflateInit2(z.get(), 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        auto fed = std::make_shared<long long>(0);
        res.set_header("Content-Encoding", "gzip");
        res.set_chunked_content_provider(
            "application/octet-stream",
            [this, z, fed](size_t, httplib::DataSink& sink) {
                static const std::string zeros(1024 * 1024, '\0');
                // One buffer per thread, because several /bomb requests can be compressed at the
                // same time.
                static thread_local std::string out(64 * 1024, '\0');
                // True on the 1024th call: 1023 MiB have been fed and this piece completes the 1
                // GiB.
                const bool last = *fed + static_cast<long long>(zeros.size()) >= kBombZeros;
                z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
                z->avail_in = static_cast<uInt>(zeros.size());
                *fed += zeros.size();
                bombZeros += static_cast<long long>(zeros.size());
                int rc = Z_OK;
                // A full output buffer may mean that more is waiting, so deflate runs again. On
                // the last piece it runs until Z_STREAM_END, or the end of the gzip stream would
                // be missing.
                do {
                    z->next_out = reinterpret_cast<Bytef*>(out.data());
                    z->avail_out = static_cast<uInt>(out.size());
                    rc = deflate(z.get(), last ? Z_FINISH : Z_NO_FLUSH);
                    const size_t have = out.size() - z->avail_out;
                    // Zeros compress so well that a call may produce nothing yet. After a failed
                    // write, returning false ends the response, and the release callback still
                    // frees the compressor.
                    if (have && !sink.write(out.data(), have)) return false;
                } while (z->avail_out == 0 || (last && rc != Z_STREAM_END));
                if (last) sink.done();
                return true;
            },
            [z](bool) { deflateEnd(z.get()); });
    });
    every("/noise", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(LoopbackServer::NoiseBytes(), "application/octet-stream");
    });
    every("/noise-gzip", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(LoopbackServer::NoiseBytes(), "application/octet-stream");
    });
    every(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int left = Number(req.matches[1]);
        if (left <= 0)
            res.set_content("landed", "text/plain");
        else
            res.set_redirect("/redirect/" + std::to_string(left - 1), 302);
    });
    // Gives /to, /to303 and /to307. The status is captured by value because the handler outlives
    // the loop.
    for (int status : {302, 303, 307}) {
        const std::string path = status == 302 ? "/to" : "/to" + std::to_string(status);
        every(path, [status](const httplib::Request& req, httplib::Response& res) {
            res.status = status;
            res.set_header("Location", req.get_param_value("where"));
            res.set_content("moved", "text/plain");
        });
    }
}

LoopbackServer::LoopbackServer(Kind kind) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.kind = kind;
    if (kind == Kind::Https) {
        m.certificate = std::make_unique<Certificate>();
        if (m.certificate->pemFile.empty()) return;
        m.server = std::make_unique<httplib::SSLServer>(m.certificate->cert, m.certificate->key);
    } else {
        m.server = std::make_unique<httplib::Server>();
    }
    if (!m.server->is_valid()) return;
    // Misbehaving routes hold a thread each; keep plenty so that they never queue the others.
    m.server->new_task_queue = [] { return new httplib::ThreadPool(64); };
    // Idle kept-alive connections hold a thread until this passes; short, so that stopping is quick.
    m.server->set_keep_alive_timeout(1);
    m.Routes(*m.server);
    // Binding comes before the thread starts, so the port is known before anything can ask for a
    // URL. The system picks a free one, so several servers can run side by side.
    m.port = m.server->bind_to_any_port("127.0.0.1");
    if (m.port <= 0) return;
    // The thread holds a plain pointer, which stays valid because the destructor joins before the
    // server is freed. The wait that follows keeps the constructor from returning before the
    // server runs.
    m.thread = std::thread([s = m.server.get()] { s->listen_after_bind(); });
    while (!m.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // The flag comes first: routes asleep in Nap() see it within about 10 ms, so the join does not
    // have to sit out an 8 s /hang.
    impl_->stopping = true;
    if (impl_->server) impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

bool LoopbackServer::running() const {
    return impl_->port > 0 && impl_->server && impl_->server->is_running();
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return std::string(impl_->kind == Kind::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(impl_->port) + path;
}

const std::string& LoopbackServer::caFile() const {
    return impl_->certificate ? impl_->certificate->pemFile : impl_->noCa;
}

int LoopbackServer::requestCount() const {
    return impl_->requests;
}

long long LoopbackServer::bombZerosSent() const {
    return impl_->bombZeros;
}

const std::string& LoopbackServer::NoiseBytes() {
    // The fixed seed gives the same bytes on each run. The static is filled once, even if a route
    // and a test ask for it at the same time.
    static const std::string noise = [] {
        std::mt19937 random(12345);
        std::string bytes(256 * 1024, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xff);
        // The NUL in front moves the gzip marker to the second byte, so the data is not a gzip
        // stream although it contains the marker.
        bytes[0] = '\0';
        bytes[1] = '\x1f';  // looks like the start of gzip
        bytes[2] = '\x8b';
        return bytes;
    }();
    return noise;
}

}  // namespace LongarmTest
