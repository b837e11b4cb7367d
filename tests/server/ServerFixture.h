// A services server in this process on a free loopback port, over its own copy of the configuration folder
// and a temporary data folder.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "Server.h"
#include "SqliteStore.h"

namespace ServerTest {

namespace fs = std::filesystem;
inline const char* kApiKey = "Ab11Vt28Ys56Bs24Gd98Bk59Ce49Hk33";
inline const char* kAccessKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The process id keeps test processes running side by side out of each other's folders. Whatever
// already stands under the name is deleted first, so a second call with the same name in one
// process empties the first caller's folder.
inline fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("longarm-server-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The arguments are spliced into the JSON unescaped, so a quote or backslash in `status` or
// `where` would break the body. A distinct `where` per record, such as "t3-17", lets a test find
// that record again in the store.
inline std::string LevelRecord(int level, const std::string& status, int duration,
                               const std::string& where = "storyMode") {
    return R"({"clientTime":1798982613798,"level":)" + std::to_string(level) +
           R"(,"difficulty":"normal","duration":)" + std::to_string(duration) + R"(,"status":")" + status +
           R"(","where":")" + where + R"(","country":"EN","version":"1.0","platform":"PC"})";
}

class ServerFixture : public ::testing::Test {
  protected:
    // A failed ASSERT here returns from this function only; the test body carries on, possibly
    // with `server` still null, which Client() would dereference.
    void StartServer(bool tls = false, double rate = 10000.0, double burst = 10000.0) {
        dir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::copy(fs::path(LONGARM_SOURCE_DIR) / "services/data", dir / "config", fs::copy_options::recursive);
        config.host = "127.0.0.1";
        // Port 0 lets the system pick a free port; Client() asks the server for the number after
        // Bind.
        config.port = 0;
        config.dataDir = (dir / "data").string();
        config.configDir = (dir / "config").string();
        config.publicUrl = "https://127.0.0.1:1";
        config.apiKeySha256 = {Services::Sha256Hex(kApiKey)};
        config.accessKeySha256 = {Services::Sha256Hex(kAccessKey)};
        config.ratePerSecond = rate;
        config.rateBurst = burst;
        config.plain = !tls;
        if (tls) {
            const std::string cmd =
                "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() + " >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            config.certFile = (dir / "cert.pem").string();
            config.keyFile = (dir / "key.pem").string();
        }
        fs::create_directories(config.dataDir);
        std::string error;
        ASSERT_TRUE(store.Open(config.dataDir + "/records.db", error)) << error;
        server = std::make_unique<Services::Server>(config, store);
        ASSERT_TRUE(server->Bind(error)) << error;
        thread = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        // Stop comes before join, which waits for Run to return. The server is then destroyed
        // before the store it was built on is closed.
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
        server.reset();
        store.Close();
        if (!dir.empty()) fs::remove_all(dir);
    }
    httplib::Client Client() {
        httplib::Client c("127.0.0.1", server->port());
        c.set_connection_timeout(2, 0);
        c.set_read_timeout(5, 0);
        return c;
    }
    int PostRecord(httplib::Client& c, const std::string& body, const std::string& key = kApiKey) {
        auto r = c.Post(("/?apikey=" + key).c_str(), body, "application/json");
        // 0 means that no response came at all, which no HTTP status can be confused with.
        return r ? r->status : 0;
    }

    fs::path dir;
    Services::ServerConfig config;
    Services::SqliteStore store;
    std::unique_ptr<Services::Server> server;
    std::thread thread;
};

}  // namespace ServerTest
