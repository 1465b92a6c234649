#pragma once

// The application object and the processing runtime the benchmarks of the library share: made once per
// process, by whichever benchmark runs first, and kept until the process ends.

#include <MediaRuntime/Runtime/CoreManager.h>

#include <glog/logging.h>

#include <QApplication>

namespace Zelbor {
namespace Tirvane {

inline void StartBenchApplication()
{
    static QApplication* application = [] {
        google::SetStderrLogging(google::GLOG_WARNING);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "TirvaneUtilBench";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        Core::CoreManager& manager = Core::CoreManager::Instance();
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {"RuntimeFx",
                                                                                             "RuntimeFxOps"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
        return made;
    }();
    (void)application;
}

}  // namespace Tirvane
}  // namespace Zelbor
