#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>
#include <QPointer>

class QTimer;

namespace Zelbor {
namespace Tirvane {

// The pacemaker of media downloads: emits downloadMedia() once the workspace is shown
// (READY_FOR_DOWNLOADING_MEDIA) and again RETRY_INTERVAL_MS after the last failure reported to it.
// Interface thread only.
class TIRVANEUTIL_EXPORT DownloadableResourceMonitor : public QObject
{
    Q_OBJECT

public:
    static const int RETRY_INTERVAL_MS;

    // The single monitor, made on first use; it goes with the application object.
    static DownloadableResourceMonitor& Instance();

    bool ReadyForDownload() const;
    // Starts the retry timer, or starts it again from zero.
    void ReportDownloadingError();

    // The retry interval; RETRY_INTERVAL_MS unless a test shortens it.
    int RetryInterval() const;
    void SetRetryInterval(int milliseconds);
    bool IsRetryPending() const;
    // Back to not ready, no retry pending and the standard interval; for tests.
    void ResetForTests();

public slots:
    void OnStartDownloadingMedia();

signals:
    void downloadMedia();

private:
    DownloadableResourceMonitor();
    ~DownloadableResourceMonitor() override;

    QPointer<QTimer> m_timer;
    bool m_readyForDownload = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
