#pragma once
// Helpers of the network tests: collect a request's outcome and run frames until it arrives.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"

namespace LongarmTest {

struct Outcome {
    bool arrived = false;
    Platform::HttpResponse response;
    std::thread::id thread;
};

// A callback that records into `outcome`.
inline std::function<void(Platform::HttpResponse)> Into(std::shared_ptr<Outcome> outcome) {
    return [outcome](Platform::HttpResponse r) {
        outcome->arrived = true;
        outcome->thread = std::this_thread::get_id();
        outcome->response = std::move(r);
    };
}

// Runs engine frames (a few milliseconds apart) until `done` holds or `limitSeconds` of real time passed.
// The limit is a generous upper bound for a stuck client, not a speed check.
inline bool FramesUntil(const std::function<bool()>& done, double limitSeconds = 7.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Platform::Engine::Instance().Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Sends `request` and runs frames until its answer arrives; a request that never ends fails the test.
inline Platform::HttpResponse Fetch(Platform::HttpClient& client, const Platform::HttpRequest& request) {
    auto outcome = std::make_shared<Outcome>();
    client.Send(request, Into(outcome));
    EXPECT_TRUE(FramesUntil([&] { return outcome->arrived; })) << request.url;
    return outcome->response;
}

}  // namespace LongarmTest
