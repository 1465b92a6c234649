#pragma once

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherBase.h>

#include <QString>
#include <QStringList>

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
    // Scans (forced) while no folder is watched and answers true. Otherwise, when the document was saved
    // under another name, finds it as that file (in another folder, listed anew) and answers false.
    bool OnFileSaved(const QString& path) override;
    bool IsDeleteVisible(const QString& path) const override;
    bool IsDeleteEnabled(const QString& path) const override;

    // The file that stands for the document in the folder's strip: the image it was last saved to (File >
    // Save As names another), else the file it was opened from (a project's image, a new picture's name).
    static QString ShownFile(const IWorkspaceController& document);

private:
    // The folder's images in strip order; unreadable gets the images that cannot be read yet (still being
    // written by another program, as a copy is: the folder tells of a file when it is made, not when it
    // has been written).
    std::vector<std::string> ScanFolder(const QString& name, QStringList& unreadable) const;
    // Watches those files until they can be read: their changes come as the watcher's fileChanged.
    void WatchUntilReadable(const QStringList& files);

    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QString m_folder;
};

}  // namespace Tirvane
}  // namespace Zelbor
