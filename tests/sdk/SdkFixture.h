#pragma once
// A data folder of the test's own and the services settings given as a document, for
// the stand-in services' tests.
#include "engine/io/Application.h"
#include "sdk/ServicesSettings.h"
#include "sdk/WorkerThreads.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "turbolane-sdk-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        engine::Application::SetPersistentDataPath(dir_);
        sdk::ServicesSettings::SetDocumentForTests(nlohmann::json::object());
    }
    void TearDown() override {
        sdk::WorkerThreads::Shutdown();
        sdk::ServicesSettings::Reset();
        engine::Application::ResetPersistentDataPath();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Settings(const nlohmann::json& document) { sdk::ServicesSettings::SetDocumentForTests(document); }
    // Polls `done` for up to `seconds` of real time: generous, as a loaded machine may keep
    // the worker threads waiting; it returns as soon as `done` holds.
    static bool WaitFor(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::filesystem::path dir_;
};
