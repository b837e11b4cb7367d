#pragma once
// The studio's services over HTTPS: the logging endpoint, the user endpoint, remote configuration and remote
// values from editable files, analytics events, the more-games feed and its icons, and the dashboard.

#include <memory>
#include <string>

#include "ServerConfig.h"
#include "Store.h"

namespace httplib {
class Server;
}

namespace Services {

class Server {
  public:
    Server(ServerConfig config, Store& store);
    ~Server();

    // Binds the address (port 0: any free port). False with `error` when it cannot (or TLS files are bad).
    bool Bind(std::string& error);
    int port() const { return port_; }
    // Serves until Stop.
    void Run();
    void Stop();

  private:
    void Routes();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ServerConfig config_;
    Store& store_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};

}  // namespace Services
