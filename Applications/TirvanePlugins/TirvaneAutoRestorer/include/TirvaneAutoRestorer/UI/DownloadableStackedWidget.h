#pragma once

#include <TirvaneAutoRestorer/TirvaneAutoRestorerExport.h>

#include <TirvaneUtil/DownloadingUtil/IDownloadStatusHandler.h>

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

class Ui_DownloadableStackedWidget;

// The download page of the restoration panel while its models are missing: a title with a download
// button, or an animation with a caption while the download runs. It starts the download by itself once
// downloads are allowed, shows download errors in the button's tool tip and tells when all is there.
class TIRVANEAUTORESTORER_EXPORT DownloadableStackedWidget : public QFrame, public IDownloadStatusHandler
{
    Q_OBJECT

public:
    static const char* const ERROR_TEXT;

    explicit DownloadableStackedWidget(QWidget* parent = nullptr);
    ~DownloadableStackedWidget() override;

    void HandleStatus(const DownloadInfo& info) override;
    void SetProperty(const QString& text);
    // Names the models still missing; the error text ends with them.
    void SetMissingNames(std::function<QStringList()> missingNames);
    void UpdateText();

signals:
    void startDownload();
    void downloadFinish();

public slots:
    void OnStartDownload();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowPage(int index);

    std::unique_ptr<Ui_DownloadableStackedWidget> m_ui;
    bool m_clicked = false;
    std::function<QStringList()> m_missingNames;
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
