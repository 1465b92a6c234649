/*
 * Switches between a download button and a progress page, and tells its owner by signal when to
 * start loading and when loading is done. A start comes from a click, from the monitor's
 * downloadMedia, or from construction when the monitor is already ready. The owner reports back
 * through HandleStatus, which picks the page and the tool tip. The tip's untranslated text is
 * stored as a button property, and UpdateText rebuilds the visible tip from it, so SetProperty
 * shows nothing until UpdateText runs.
 */
#include <TirvaneAutoRestorer/UI/DownloadableStackedWidget.h>

#include "Ui_InfoWidgets.h"

#include <TirvaneUtil/DownloadingUtil/DownloadFailureText.h>
#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QToolTip>

#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

namespace {

const char* const CLASS_CONTEXT = "Zelbor::Tirvane::TirvaneAutoRestorer::DownloadableStackedWidget";
// These indexes follow the order in which setupUi adds the two pages to the stack.
constexpr int BUTTON_PAGE = 0;
constexpr int GIF_PAGE = 1;

}  // namespace

// Stays untranslated here; its context must equal CLASS_CONTEXT, or the lookup in UpdateText finds
// no translation.
const char* const DownloadableStackedWidget::ERROR_TEXT = QT_TRANSLATE_NOOP(
    "Zelbor::Tirvane::TirvaneAutoRestorer::DownloadableStackedWidget",
    "We have a problem with downloading, \n please check your internet connection or contact our technical "
    "support.");

DownloadableStackedWidget::DownloadableStackedWidget(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui_DownloadableStackedWidget>())
{
    m_ui->setupUi(this);
    DownloadableResourceMonitor& monitor = DownloadableResourceMonitor::Instance();
    connect(&monitor, &DownloadableResourceMonitor::downloadMedia, this,
            &DownloadableStackedWidget::OnStartDownload);
    if (monitor.ReadyForDownload()) {
        // The zero timer fires only once the event loop runs, so the code building this widget can
        // connect to startDownload first; destroying the widget before then cancels the call.
        QTimer::singleShot(0, this, [this] {
            ShowPage(GIF_PAGE);
            emit startDownload();
        });
    }
    connect(m_ui->downloadButton, &QToolButton::clicked, this, [this] {
        m_clicked = true;
        ShowPage(GIF_PAGE);
        emit startDownload();
    });
}

DownloadableStackedWidget::~DownloadableStackedWidget() = default;

void DownloadableStackedWidget::ShowPage(int index)
{
    if (m_ui->stackedWidget->currentIndex() != index)
        m_ui->stackedWidget->setCurrentIndex(index);
}

void DownloadableStackedWidget::OnStartDownload()
{
    ShowPage(GIF_PAGE);
    emit startDownload();
}

void DownloadableStackedWidget::HandleStatus(const DownloadInfo& info)
{
    switch (info.status) {
        case DownloadInfo::NotDownloaded:
            ShowPage(BUTTON_PAGE);
            break;
        case DownloadInfo::Downloading:
            ShowPage(GIF_PAGE);
            break;
        case DownloadInfo::Done:
            emit downloadFinish();
            break;
        case DownloadInfo::Error:
            ShowPage(BUTTON_PAGE);
            DownloadableResourceMonitor::Instance().ReportDownloadingError();
            SetProperty(QString::fromUtf8(ERROR_TEXT));
            UpdateText();
            // Only a click on the button sets m_clicked, so an error with no click before it
            // changes the tool tip without popping it up.
            if (m_clicked) {
                QToolTip::showText(m_ui->downloadButton->mapToGlobal(QPoint(0, 0)),
                                   m_ui->downloadButton->toolTip(), m_ui->downloadButton);
                m_clicked = false;
            }
            // Returns before the clearing below, which would wipe the error text just set.
            return;
        // An unknown status, such as 9, changes neither the page nor the tool tip.
        default:
            return;
    }
    SetProperty(QString());
    UpdateText();
}

void DownloadableStackedWidget::SetProperty(const QString& text)
{
    m_ui->downloadButton->setProperty(PropertyConstants::TOOLTIP, text);
}

// The function is called again by each UpdateText while the error text is stored, so whatever it
// captures must stay valid that long. An empty function leaves the plain error text.
void DownloadableStackedWidget::SetMissingNames(std::function<QStringList()> missingNames)
{
    m_missingNames = std::move(missingNames);
    UpdateText();
}

void DownloadableStackedWidget::UpdateText()
{
    const QString text = m_ui->downloadButton->property(PropertyConstants::TOOLTIP).toString();
    if (text.isEmpty()) {
        m_ui->downloadButton->setToolTip(QString());
        return;
    }
    const QString translated = QCoreApplication::translate(CLASS_CONTEXT, text.toUtf8().constData());
    m_ui->downloadButton->setToolTip(text == QLatin1String(ERROR_TEXT) && m_missingNames
                                         ? DownloadFailureText::WithModels(translated, m_missingNames())
                                         : translated);
}

void DownloadableStackedWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        UpdateText();
    }
    QFrame::changeEvent(event);
}

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
