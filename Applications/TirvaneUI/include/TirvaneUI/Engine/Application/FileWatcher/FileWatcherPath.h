#pragma once

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherBase.h>

#include <QString>

#include <memory>

class QFileSystemWatcher;

namespace Zelbor {
namespace Tirvane {

// Lists the supported images of the open document's folder in natural order and watches the folder.
class TIRVANEUI_EXPORT FileWatcherPath : public FileWatcherBase
{
public:
    FileWatcherPath();
    ~FileWatcherPath() override;

    void ProcessDirectoryChanged(bool force) override;
    // Scans (forced) only while no folder is watched; the path is not used.
    bool OnFileSaved(const QString& path) override;
    bool IsDeleteVisible(const QString& path) const override;
    bool IsDeleteEnabled(const QString& path) const override;

private:
    std::vector<std::string> ScanFolder(const QString& name) const;

    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QString m_folder;
};

}  // namespace Tirvane
}  // namespace Zelbor
