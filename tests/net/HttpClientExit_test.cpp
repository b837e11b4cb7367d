// Leaving the program with requests in flight (plain and in a TLS handshake) on the process-wide client
// ends with the program's own exit code: no crash, hang or sanitizer report while the worker is joined.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/IHttpClient.h"

namespace {

// A socket that listens but never accepts: connections complete in the kernel and then hear nothing.
int SilentListener(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
        return -1;
    port = ntohs(addr.sin_port);
    return fd;
}

void SendAndExit() {
    int port = 0;
    if (SilentListener(port) < 0) std::exit(3);
    for (const char* scheme : {"http", "https"}) {
        Platform::HttpRequest request;
        request.url = std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/";
        Platform::IHttpClient::Current().Send(request, [](Platform::HttpResponse) { std::exit(4); });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::exit(0);
}

TEST(HttpClientExit, ExitWithRequestsInFlightIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SendAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
