#pragma once

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherBase.h>

#include <QObject>
#include <QStringList>

namespace Zelbor {
namespace Tirvane {

// Shows the file list that the companion application sends, with the files saved from it added.
class TIRVANEUI_EXPORT FileWatcherList : public QObject, public FileWatcherBase
{
    Q_OBJECT
public:
    explicit FileWatcherList(QObject* parent = nullptr);
    ~FileWatcherList() override;

    void ProcessDirectoryChanged(bool force) override;
    bool OnFileSaved(const QString& path) override;
    bool IsDeleteVisible(const QString& path) const override;
    bool IsDeleteEnabled(const QString& path) const override;

public slots:
    void OnFileListReceived(const QStringList& files);
    void OnSendFile(const QString& source, const QString& saved);

signals:
    void openFile(const QString& path);

private:
    bool m_pendingList = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
