#pragma once

#include <Tirvane/App/ConfigurableApplication.h>
#include <Tirvane/TirvaneExport.h>

namespace Zelbor {
namespace App {

// The layer that owns the processing runtime: started at construction or when the subclass calls
// InitializeCore, stopped at destruction. Its start hook serves the test option
// "test-dump-codec-impls=<file>": the codec implementations are written to the file and the
// application quits (with status 1 when the file could not be written).
class TIRVANE_EXPORT ConfigurableApplicationMedia : public ConfigurableApplication
{
    Q_OBJECT

public:
    enum class CoreInit : int
    {
        Immediate = 0,
        Deferred = 1,
    };

    ConfigurableApplicationMedia(int& argc, char** argv, CoreInit init);
    ~ConfigurableApplicationMedia() override;

    // Starts the runtime with its default plug-ins and returns once it is ready; the plug-ins load when
    // first needed, or when the runtime is asked to load them (Core::CoreManager::LoadLaterPlugins).
    static void InitializeCore();
    // Starts the runtime as InitializeCore does but returns while its first plug-ins register on the
    // runtime's thread: the caller goes on with its own work and waits for them
    // (Core::CoreManager::WaitUntilInitialized) before it looks an effect up.
    static void StartCore();

protected:
    void OnStart() override;
};

}  // namespace App
}  // namespace Zelbor
