// The bare cpp-httplib server of the load test: the same threads and TLS as longarm-services, answers every
// POST with 200 and keeps nothing.
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: bare-httplib-server PORT_FILE plain|CERT KEY\n";
        return 2;
    }
    const std::string portFile = argv[1];
    std::unique_ptr<httplib::Server> server;
    if (std::string(argv[2]) == "plain")
        server = std::make_unique<httplib::Server>();
    else
        server = std::make_unique<httplib::SSLServer>(argv[2], argc > 3 ? argv[3] : "");
    server->new_task_queue = [] { return new httplib::ThreadPool(256); };
    server->set_keep_alive_max_count(100000);
    server->set_tcp_nodelay(true);
    server->Post("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":"200","msg":"ok"})", "application/json");
    });
    const int port = server->bind_to_any_port("127.0.0.1");
    std::ofstream(portFile) << port << "\n";
    server->listen_after_bind();
}
