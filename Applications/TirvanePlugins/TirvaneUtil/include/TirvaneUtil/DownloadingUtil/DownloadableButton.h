#pragma once

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QFrame>
#include <QPointer>
#include <QString>

#include <memory>

class QMovie;
class Ui_DownloadableButton;

namespace Zelbor {
namespace Tirvane {

// An overlay frame over something that needs a download: the download-now button while the resource is
// missing or failed, the percentage (or an animation) while it is fetched, hidden once it is ready. It
// fetches nothing itself: it emits startDownload() and its owner feeds it the statuses. Frames showing
// the same resource name form a group: a click on one starts them all.
class TIRVANEUTIL_EXPORT DownloadableButton : public QFrame
{
    Q_OBJECT

public:
    explicit DownloadableButton(QWidget* parent = nullptr);
    ~DownloadableButton() override;

    void SetResourceName(const QString& name);
    void SetAnimationPath(const QString& path);
    // The download-now button is never shown, and the frame lets the mouse through.
    void SetTransparentForUI(bool transparent);

    void OnStatusChanged(const DownloadInfo& info);

signals:
    void startDownload();

public slots:
    void OnManualDownloadStarted();
    void OnAutomaticDownloadStarted();

protected:
    void changeEvent(QEvent* event) override;

private:
    void UpdateText();

    std::unique_ptr<Ui_DownloadableButton> m_ui;
    bool m_manualStart = false;
    QString m_resourceName;
    QPointer<QMovie> m_movie;
    bool m_transparentForUI = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
