/*
 * Shows the download state of one resource: a button to start or retry, a percentage or an
 * animation while data arrives, and nothing once it is done. It does not download by itself; it
 * emits startDownload after a click or a signal of the monitor, and its owner feeds the progress
 * back through OnStatusChanged. The tooltip is kept as an untranslated template in a property,
 * from which UpdateText makes the visible text.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>

#include "ui_DownloadableButton.h"

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCursor>
#include <QEvent>
#include <QMovie>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {

namespace {
// Carries the resource name on the inner button, so that a receiver of a click can tell which
// resource it was for. It has to change together with m_resourceName.
const char* const GROUP_PROPERTY = "downloadable_button_group_property";
// Only marked for translation here; UpdateText translates it when it is shown, so it follows a
// change of language. %1 takes the resource name.
const char* const ERROR_TEXT =
    QT_TRANSLATE_NOOP("DownloadableButton",
                      "We have a problem downloading %1, \n please check your internet "
                      "connection or contact our technical support.");
const char* const DOWNLOADING_TEXT =
    QT_TRANSLATE_NOOP("DownloadableButton", "Please wait, %1 is downloading");
}  // namespace

DownloadableButton::DownloadableButton(QWidget* parent)
    : QFrame(parent),
      m_ui(std::make_unique<Ui_DownloadableButton>()),
      m_resourceName(QStringLiteral("the image")),
      m_movie(new QMovie(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("downloadableButton"));
    m_ui->downloadNowButton->setProperty(GROUP_PROPERTY, m_resourceName);
    // Only the button that was clicked gets the flag, which lets OnStatusChanged pop up an error
    // at the cursor.
    connect(m_ui->downloadNowButton, &QToolButton::clicked, this, [this] { m_manualStart = true; });
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::RETRY_DOWNLOAD_ATTEMPT,
                                            m_ui->downloadNowButton, SIGNAL(clicked()), false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::RETRY_DOWNLOAD_ATTEMPT, this,
                                             SLOT(OnManualDownloadStarted()), false);
    DownloadableResourceMonitor& monitor = DownloadableResourceMonitor::Instance();
    connect(&monitor, &DownloadableResourceMonitor::downloadMedia, this,
            &DownloadableButton::OnAutomaticDownloadStarted);
    if (monitor.ReadyForDownload()) {
        QPointer<DownloadableButton> self(this);
        // Nobody can be connected to startDownload while the constructor runs, so the start waits
        // for the event loop, when the owner has had time to connect and to set the name.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->m_manualStart = false;
            emit self->startDownload();
        });
    }
}

DownloadableButton::~DownloadableButton() = default;

void DownloadableButton::SetResourceName(const QString& name)
{
    m_resourceName = name;
    m_ui->downloadNowButton->setProperty(GROUP_PROPERTY, name);
    UpdateText();
}

void DownloadableButton::SetAnimationPath(const QString& path)
{
    if (!m_movie)
        return;
    m_movie->setFileName(path);
    // Without a valid movie the label keeps its text, and OnStatusChanged writes the percentage
    // there.
    if (m_movie->isValid()) {
        m_ui->progressLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        m_ui->progressLabel->setMovie(m_movie);
    }
}

void DownloadableButton::SetTransparentForUI(bool transparent)
{
    m_transparentForUI = transparent;
    setProperty("transparentForUI", true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DownloadableButton::OnStatusChanged(const DownloadInfo& info)
{
    switch (info.status) {
        case DownloadInfo::Error:
            DownloadableResourceMonitor::Instance().ReportDownloadingError();
            setProperty(PropertyConstants::TOOLTIP, ERROR_TEXT);
            UpdateText();
            // The popup reads toolTip(), so UpdateText has to run before it. Clearing the flag
            // keeps later automatic failures from popping up.
            if (m_manualStart) {
                QToolTip::showText(QCursor::pos(), toolTip());
                m_manualStart = false;
            }
            break;
        case DownloadInfo::Done:
            setProperty(PropertyConstants::TOOLTIP, QString());
            UpdateText();
            break;
        case DownloadInfo::Downloading:
            setProperty(PropertyConstants::TOOLTIP, DOWNLOADING_TEXT);
            UpdateText();
            if (!m_movie || !m_movie->isValid())
                m_ui->progressLabel->setText(QString::number(info.percent) + QLatin1Char('%'));
            break;
        default:
            break;
    }

    setVisible(info.status != DownloadInfo::Done);
    // At 0 percent the button is still offered and the label hidden; at 40 percent it is the other
    // way round. An error brings the button back at whatever percentage it came.
    const bool offerDownload =
        !m_transparentForUI &&
        (info.status == DownloadInfo::NotDownloaded || info.status == DownloadInfo::Error ||
         (info.status == DownloadInfo::Downloading && info.percent == 0));
    m_ui->downloadNowButton->setVisible(offerDownload);
    m_ui->progressLabel->setVisible(info.status == DownloadInfo::Downloading && info.percent > 0);
    if (m_movie && m_movie->isValid()) {
        // isVisible is also false while a parent is hidden, so the animation does not run unseen.
        if (m_ui->progressLabel->isVisible())
            m_movie->start();
        else
            m_movie->stop();
    }
}

// The click may come from another DownloadableButton registered under the same ID; only the name
// on the sender decides whether this one starts too.
void DownloadableButton::OnManualDownloadStarted()
{
    const QObject* button = sender();
    if (button && button->property(GROUP_PROPERTY).toString() == m_resourceName)
        emit startDownload();
}

// Drops the manual mark, so that a failure of this attempt stays without a popup.
void DownloadableButton::OnAutomaticDownloadStarted()
{
    m_manualStart = false;
    emit startDownload();
}

void DownloadableButton::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        UpdateText();
    }
}

void DownloadableButton::UpdateText()
{
    const QString text = property(PropertyConstants::TOOLTIP).toString();
    if (text.isEmpty()) {
        setToolTip(QString());
        return;
    }
    // Both the template and the name are translated, and a text without a translation comes back
    // unchanged: "Please wait, %1 is downloading" with "the image" gives "Please wait, the image
    // is downloading".
    const QString translated = QCoreApplication::translate("DownloadableButton", text.toUtf8().constData());
    const QString name =
        QCoreApplication::translate("DownloadableButton", m_resourceName.toUtf8().constData());
    setToolTip(translated.arg(name));
}

}  // namespace Tirvane
}  // namespace Zelbor
