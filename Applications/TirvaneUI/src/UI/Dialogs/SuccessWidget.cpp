/*
 * Shows the outcome of a share, with one button that opens the post and one that shows the file's
 * folder. SetParams() supplies the address, path and error that the two click handlers and the
 * visibility of the controls depend on. Each handler also notes its click in m_statistics, which
 * GetStatParams() hands out.
 */
#include <TirvaneUI/UI/Dialogs/SuccessWidget.h>

#include "ui_SuccessWidget.h"

#include <TirvaneUtil/Utils/ShowInFolder.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Strings/StringHelpers.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDesktopServices>

namespace Zelbor {
namespace Tirvane {

SuccessWidget::SuccessWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(new Ui_SuccessWidget)
{
    m_ui->setupUi(this);
    m_ui->labelError->hide();
    m_ui->folder->hide();
    connect(m_ui->post, &QToolButton::clicked, this, [this] { OnPostClicked(); });
    connect(m_ui->folder, &QToolButton::clicked, this, [this] { OnFolderClicked(); });
}

SuccessWidget::~SuccessWidget() = default;

void SuccessWidget::SetParams(const QUrl& post, const QString& path, const QString& error)
{
    m_post = post;
    m_path = path;
    m_ui->labelError->setVisible(!error.isEmpty());
    // The error text itself is the key for the translation; without a matching entry Qt returns it
    // unchanged.
    m_ui->labelError->setText(
        QCoreApplication::translate("Zelbor::Tirvane::SuccessWidget", error.toUtf8().constData()));
    // With an error the folder button is visible but disabled, with only a path it is visible and
    // enabled, and with neither it is hidden.
    m_ui->folder->setEnabled(error.isEmpty());
    m_ui->folder->setVisible(!error.isEmpty() || !path.isEmpty());
}

std::map<std::string, std::string> SuccessWidget::GetStatParams() const
{
    // A key is present only after its button was used, so a missing key means no click.
    return m_statistics;
}

void SuccessWidget::OnPostClicked()
{
    // The address is the service's answer: only a web page opens, never a local file or another program.
    const QString scheme = m_post.scheme().toLower();
    if (!m_post.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        LOG(WARNING) << "The post's address is no web address; it is not opened";
        return;
    }
    QDesktopServices::openUrl(m_post);
    // Reached only for an accepted web address, so a refused one is not counted. Further clicks
    // write the same value again.
    m_statistics[DovizIded::IStatisticsEventHandler::KEY_SHARE_VIEW_POST_CLICK] =
        DovizIded::IStatisticsEventHandler::VAL_YES;
}

void SuccessWidget::OnFolderClicked()
{
    ShowInFolder(m_path, this);
    m_statistics[DovizIded::IStatisticsEventHandler::KEY_SHARE_VIEW_FOLDER_CLICK] =
        DovizIded::IStatisticsEventHandler::VAL_YES;
}

}  // namespace Tirvane
}  // namespace Zelbor
