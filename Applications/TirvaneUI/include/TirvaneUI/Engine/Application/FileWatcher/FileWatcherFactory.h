#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QObject>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IFileWatcher;

// Hands out the process-wide file watcher, creating it on first use: the list watcher when the companion
// application is connected at that moment, the folder watcher otherwise. The choice is made once.
class TIRVANEUI_EXPORT FileWatcherFactory : public QObject
{
    Q_OBJECT
public:
    explicit FileWatcherFactory(QObject* parent = nullptr);
    ~FileWatcherFactory() override;

    std::shared_ptr<IFileWatcher> CreateFileWatcher();

signals:
    void checkIPCConnection(int application, bool& connected);
};

}  // namespace Tirvane
}  // namespace Zelbor
