// longarm-services: the studio's own services, on loopback by default.
#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "ClickHouseStore.h"
#include "Server.h"
#include "SqliteStore.h"

namespace {
// A signal handler receives no context, so the server is reached through this pointer. It is set
// only around Run().
Services::Server* running = nullptr;
void OnSignal(int) {
    if (running) running->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"longarm-services: logging, remote configuration, analytics and cross-promotion"};
    std::string settings, portFile;
    Services::ServerConfig config;
    std::string host, dataDir, configDir, store, cert, key, publicUrl;
    // -1 stands for "not given", because 0 is a real value that asks for any free port.
    int port = -1;
    bool plain = false;
    app.add_option("--settings", settings, "settings file (JSON); the options below override it");
    app.add_option("--host", host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", port, "port (0: any free port)");
    app.add_option("--data-dir", dataDir, "folder for the database and the spool");
    app.add_option("--config-dir", configDir, "folder of remote_config/, remote_values/, feed/, icons/");
    app.add_option("--store", store, "clickhouse://HOST:PORT/DB (default: SQLite in the data folder)");
    app.add_option("--cert", cert, "TLS certificate (PEM)");
    app.add_option("--key", key, "TLS private key (PEM)");
    app.add_option("--public-url", publicUrl, "the address clients use (icons in the feed)");
    app.add_option("--port-file", portFile, "write the bound port to this file");
    app.add_flag("--plain", plain, "HTTP without TLS (load tests only)");
    // This macro returns from main itself after --help or a bad option.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    // Loaded before the options are applied, so that they win. Exit code 2 means wrong settings or
    // usage; 1 means that the store or the server could not start.
    if (!settings.empty() && !config.Load(settings, error)) {
        std::cerr << "longarm-services: " << error << "\n";
        return 2;
    }
    // An empty string counts as "not given", so an option can replace a value from the settings
    // file but cannot blank it.
    if (!host.empty()) config.host = host;
    if (port >= 0) config.port = port;
    if (!dataDir.empty()) config.dataDir = dataDir;
    if (!configDir.empty()) config.configDir = configDir;
    if (!store.empty()) config.store = store;
    if (!cert.empty()) config.certFile = cert;
    if (!key.empty()) config.keyFile = key;
    if (!publicUrl.empty()) config.publicUrl = publicUrl;
    // The flag can only switch plain HTTP on; leaving it out keeps what the settings file says.
    if (plain) config.plain = true;
    if (config.dataDir.empty() || config.configDir.empty()) {
        std::cerr << "longarm-services: a data folder and a configuration folder are needed\n";
        return 2;
    }
    // Checked after the merge, so the certificate may come from the file and the key from the
    // command line.
    if (!config.plain && (config.certFile.empty() || config.keyFile.empty())) {
        std::cerr << "longarm-services: TLS needs --cert and --key (or --plain for load tests)\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);

    // Declared before the server, which uses it, and therefore destroyed after it.
    std::unique_ptr<Services::Store> storage;
    if (config.store.empty()) {
        auto sqlite = std::make_unique<Services::SqliteStore>();
        if (!sqlite->Open(config.dataDir + "/records.db", error)) {
            std::cerr << "longarm-services: the database cannot be opened: " << error << "\n";
            return 1;
        }
        storage = std::move(sqlite);
    } else {
        Services::ClickHouseAddress address;
        if (!Services::ClickHouseAddress::Parse(config.store, address, error)) {
            std::cerr << "longarm-services: " << error << "\n";
            return 2;
        }
        auto ch = std::make_unique<Services::ClickHouseStore>(address, config.dataDir);
        if (!ch->Open(error)) {
            std::cerr << "longarm-services: the spool cannot be opened: " << error << "\n";
            return 1;
        }
        storage = std::move(ch);
    }

    Services::Server server(config, *storage);
    if (!server.Bind(error)) {
        std::cerr << "longarm-services: " << error << "\n";
        return 1;
    }
    // Written only after Bind has succeeded, so the file holds the real port even when port 0 was
    // asked for.
    if (!portFile.empty()) {
        const std::string tmp = portFile + ".tmp";
        // The temporary stream closes at the end of this statement, so the text is complete before
        // the rename. A reader waiting for the port file does not find it half written.
        std::ofstream(tmp) << server.port() << "\n";
        std::filesystem::rename(tmp, portFile, ec);
    }
    // Hosts, ports and keys are settings: the log names none of them.
    std::cerr << "longarm-services: serving (" << (config.store.empty() ? "SQLite" : "ClickHouse")
              << " store, " << (config.plain ? "plain HTTP" : "TLS") << ")\n";
    // Set before the handlers are installed, so that a signal arriving at once finds the server.
    running = &server;
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    server.Run();
    // The handlers stay installed; from here a late signal finds null and does nothing, rather
    // than reaching a destroyed server.
    running = nullptr;
    std::cerr << "longarm-services: stopped\n";
    return 0;
}
