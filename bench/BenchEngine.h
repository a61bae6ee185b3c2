#pragma once
// The engine as the benchmarks start it: headless, quiet, seeded, on a scratch data folder and the
// built content.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"

inline void ConfigureBenchEngine() {
    engine::AppConfig config;
    config.headless = true;
    config.logToStderr = false;
    config.dataDir = std::filesystem::temp_directory_path() / ("tilestack-bench-" + std::to_string(::getpid()));
    config.assetsDir = TILESTACK_BENCH_ASSETS;
    config.seed = 1;
    engine::Application::Configure(config);
}
