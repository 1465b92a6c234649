#pragma once

// The set-up the libFuzzer targets (fuzz/*.cpp beside a library) share: the seed folder a target writes
// its own seeds into, the files an input or a seed is written to, and the processing runtime.

#include <MediaRuntime/Runtime/CoreManager.h>

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// Writes the bytes to the file at path, made or emptied; false when they are not all written.
inline bool WriteFile(const QString& path, const void* data, std::size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(static_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}

// Writes a seed file into the seed folder; a seed that cannot be written whole ends the process.
inline void WriteSeed(const QString& folder, const QString& name, const void* data, std::size_t size)
{
    if (!WriteFile(folder + QLatin1Char('/') + name, data, size))
        std::abort();
}

inline void WriteSeed(const QString& folder, const QString& name, const std::string& text)
{
    WriteSeed(folder, name, text.data(), text.size());
}

// For LLVMFuzzerInitialize. With GLIMMORA_FUZZ_WRITE_SEEDS naming a folder (scripts/make-fuzz-seeds.sh),
// makes the folder, has writeSeeds fill it and ends the process. Otherwise only fatal messages are
// logged: refused inputs are logged as warnings, and the fuzzer's own output is what matters.
inline void StartFuzzTarget(const std::function<void(const QString& folder)>& writeSeeds)
{
    if (const char* seeds = std::getenv("GLIMMORA_FUZZ_WRITE_SEEDS")) {
        const QString folder = QString::fromLocal8Bit(seeds);
        if (!QDir().mkpath(folder))
            std::abort();
        writeSeeds(folder);
        std::exit(0);
    }
    FLAGS_minloglevel = google::GLOG_FATAL;
}

// Starts the processing runtime once per process, with the effect plug-ins named (none: only the
// frame factory and the runtime's own effects).
inline void StartRuntime(const std::vector<std::string>& plugins = {})
{
    static std::once_flag started;
    std::call_once(started, [&plugins] {
        Core::CoreManager& manager = Core::CoreManager::Instance();
        Core::CoreManager::Config config;
        if (!plugins.empty())
            config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = plugins;
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

}  // namespace Testing
}  // namespace Zelbor
