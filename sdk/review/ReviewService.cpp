/*
 * Plays scripted answers to a review request and its launch, each on a thread of its own after an
 * optional delay. A request makes sure the settings were read, copies the outcome under the mutex
 * and passes the answer to Run. A launch does the same with the outcome set at that moment. The
 * threads collect in workers_ until WaitIdle joins them.
 */
#include "sdk/review/ReviewService.h"

#include "engine/core/Log.h"
#include "sdk/ServicesSettings.h"

#include <nlohmann/json.hpp>

#include <chrono>

using engine::Log;

namespace sdk {

ReviewService& ReviewService::Instance() {
    static ReviewService instance;
    return instance;
}

// Destroying a joinable std::thread terminates the program, so the threads are joined first.
ReviewService::~ReviewService() { WaitIdle(); }

void ReviewService::Configure(const nlohmann::json& section) {
    if (!section.is_object()) {
        Log::Warning("[ReviewService] the review settings are not an object; the request fails");
        return;
    }
    std::lock_guard lock(mutex_);
    configured_ = true;
    if (auto it = section.find("outcome"); it != section.end()) {
        std::string o = it->is_string() ? it->get<std::string>() : "";
        if (o == "request_fails") outcome_ = Outcome::RequestFails;
        else if (o == "launch_fails") outcome_ = Outcome::LaunchFails;
        else if (o == "succeeds") outcome_ = Outcome::Succeeds;
        else Log::Warning("[ReviewService] unknown review outcome; the request fails");
    }
    if (auto it = section.find("latencyMs"); it != section.end()) {
        // The integer test comes first because get<long long> throws on a string. 0 and 5000 are
        // both accepted, 1.5 is not.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 5000)
            latencyMs_ = static_cast<int>(it->get<long long>());
        else Log::Warning("[ReviewService] latencyMs must be 0..5000; kept " + std::to_string(latencyMs_));
    }
}

// The lock is released before Configure, which takes the same non-recursive mutex.
void ReviewService::EnsureConfigured() {
    {
        std::lock_guard lock(mutex_);
        if (configured_) return;
        configured_ = true;
    }
    nlohmann::json section = ServicesSettings::Section("review");
    if (!section.empty()) Configure(section);
}

void ReviewService::SetOutcome(Outcome outcome, int latencyMs) {
    std::lock_guard lock(mutex_);
    // Keeps the next request from reading the settings over this outcome. A negative delay becomes
    // 0.
    configured_ = true;
    outcome_ = outcome;
    latencyMs_ = latencyMs < 0 ? 0 : latencyMs;
}

// Counters, ids and answers already on their way are left alone.
void ReviewService::Reset() {
    std::lock_guard lock(mutex_);
    outcome_ = Outcome::RequestFails;
    latencyMs_ = 0;
    configured_ = false;
}

ReviewService::Outcome ReviewService::outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

void ReviewService::Run(std::function<void()> answer) {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so a later change of the delay does not affect an answer already
    // started.
    int latency = latencyMs_;
    workers_.emplace_back([latency, answer = std::move(answer)] {
        if (latency > 0) std::this_thread::sleep_for(std::chrono::milliseconds(latency));
        answer();
    });
}

void ReviewService::RequestReviewFlow(RequestDone done) {
    EnsureConfigured();
    Outcome o;
    int id;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        o = outcome_;
        // Ids start at 1, which keeps them apart from the 0 of a default ReviewInfo. A request
        // that fails uses one up too.
        id = ++nextId_;
    }
    Run([o, id, done = std::move(done)] {
        if (!done) return;
        if (o == Outcome::RequestFails) done(std::nullopt, ReviewErrorCode::PlayStoreNotFound);
        else done(ReviewInfo{id}, ReviewErrorCode::NoError);
    });
}

void ReviewService::LaunchReviewFlow(ReviewInfo, LaunchDone done) {
    Outcome o;
    {
        std::lock_guard lock(mutex_);
        ++launches_;
        o = outcome_;
    }
    // The real flow never says whether the player wrote a review, only that it ran.
    Run([o, done = std::move(done)] {
        // The second argument is true in every case; success is true only for Succeeds.
        if (done) done(o == Outcome::Succeeds, true);
    });
}

int ReviewService::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int ReviewService::launchCount() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

void ReviewService::WaitIdle() {
    // Answers may start further answers (a launch from a request's answer), so loop.
    for (;;) {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex_);
            // Swapped out so that the joins run without the lock: an answer that launches a flow
            // needs the mutex, and joining while holding it would deadlock.
            running.swap(workers_);
        }
        if (running.empty()) return;
        for (auto& t : running)
            if (t.joinable()) t.join();
    }
}

} // namespace sdk
