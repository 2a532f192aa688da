#pragma once
// A headless engine in a data folder of the test's own, with the services settings
// given as a document, frames that also give the stand-ins' worker threads real time to
// answer, and the analytics the game sends captured.
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "sdk/ServicesSettings.h"
#include "sdk/WorkerThreads.h"
#include "tests/support/AnalyticsCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "turbolane-services-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        engine::Application::SetPersistentDataPath(dir_);
        engine::Resources::SetRoots({std::filesystem::path(TURBOLANE_SOURCE_DIR) / "resources"});
        sdk::ServicesSettings::SetDocumentForTests(nlohmann::json::object());
        engine_ = std::make_unique<engine::Engine>();
        analytics_ = std::make_unique<AnalyticsCapture>();
    }
    void TearDown() override {
        sdk::WorkerThreads::Shutdown();
        analytics_.reset();
        engine_.reset();
        engine::Clock::ResetOverrides();
        sdk::ServicesSettings::Reset();
        engine::Resources::SetRoots({});
        engine::Application::ResetPersistentDataPath();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Settings(const nlohmann::json& document) { sdk::ServicesSettings::SetDocumentForTests(document); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(1.0f / 60.0f);
    }
    // Runs frames until `done`, for up to `seconds` of real time (generous: a loaded machine
    // may keep the worker threads waiting; it returns as soon as `done` holds); false on
    // the time-out.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine_->RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    AnalyticsCapture& Analytics() { return *analytics_; }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<AnalyticsCapture> analytics_;
};
