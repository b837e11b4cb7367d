// Load of the services bench: N clients on loopback, each on one kept-alive connection, post level records
// for a bounded time (and at most a bounded count), then print what was acknowledged and the latencies.
//   load-client HOST PORT SECONDS CLIENTS APIKEY [CAFILE|plain] [MAX_PER_CLIENT]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: load-client HOST PORT SECONDS CLIENTS APIKEY [CAFILE|plain] [MAX_PER_CLIENT]\n");
        return 2;
    }
    // The positional arguments up to APIKEY must all be present, which the argc check above
    // ensures; the last two fall back to plain HTTP and a million posts per client.
    const std::string host = argv[1];
    const int port = std::atoi(argv[2]);
    const double seconds = std::min(120.0, std::atof(argv[3]));  // bounded whatever is asked
    // Text that atoi cannot read gives 0, which the clamp turns into one client.
    const int clients = std::clamp(std::atoi(argv[4]), 1, 1000);
    const std::string path = std::string("/?apikey=") + argv[5];
    const std::string ca = argc > 6 ? argv[6] : "plain";
    const long maxPerClient = argc > 7 ? std::atol(argv[7]) : 1000000;
    using Clock = std::chrono::steady_clock;
    // One deadline for all clients, fixed before the threads start. It is tested before a post and
    // not during one, so a request already under way may end after it.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::atomic<long> acked{0}, refused{0}, failed{0};
    // One list per client, made before the threads start. Each thread writes to its own list and
    // the merge waits for the joins, so no lock is needed.
    std::vector<std::vector<float>> latencies(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            std::unique_ptr<httplib::Client> client;
            if (ca == "plain") {
                client = std::make_unique<httplib::Client>(host, port);
            } else {
                client = std::make_unique<httplib::Client>("https://" + host + ":" + std::to_string(port));
                client->set_ca_cert_path(ca.c_str());
                client->enable_server_certificate_verification(true);
            }
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            client->set_connection_timeout(5, 0);
            client->set_read_timeout(10, 0);
            auto& lat = latencies[c];
            // Room taken ahead, so that growing the list does not disturb the timing until 200000
            // answers.
            lat.reserve(200000);
            for (long i = 0; i < maxPerClient && Clock::now() < end; ++i) {
                // The fields cycle with i: request 100 carries level 1 and duration 40.
                const std::string body = R"({"clientTime":1798982613798,"level":)" +
                                         std::to_string(i % 100 + 1) +
                                         R"(,"difficulty":"normal","duration":)" + std::to_string(i % 60) +
                                         R"(,"status":"pass","where":"c)" + std::to_string(c) +
                                         R"(","country":"EN","version":"1.0","platform":"linux"})";
                const auto t0 = Clock::now();
                auto r = client->Post(path.c_str(), body, "application/json");
                const float ms = std::chrono::duration<float, std::milli>(Clock::now() - t0).count();
                // No answer at all, such as a timeout: counted as failed and left out of the
                // latencies. A refusal with another status is still an answer and keeps its time.
                if (!r) {
                    ++failed;
                    continue;
                }
                lat.push_back(ms);
                if (r->status == 200)
                    ++acked;
                else
                    ++refused;
            }
        });
    const auto start = Clock::now();
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<float> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // The index is cut to a whole number and held to the last element: of 200 samples, p99 reads
    // index 198. With no samples the result is 0.
    auto pct = [&](double p) {
        return all.empty() ? 0.0f : all[std::min(all.size() - 1, size_t(p * all.size()))];
    };
    std::printf(
        "acked %ld refused %ld failed %ld seconds %.2f per_second %.0f p50_ms %.2f p99_ms %.2f max_ms %.2f\n",
        acked.load(), refused.load(), failed.load(), wall, acked.load() / wall, pct(0.5), pct(0.99),
        all.empty() ? 0.0f : all.back());
    return 0;
}
