/*
 * Shows a tool button that fetches its resources and can be clicked once they are on disk.
 * Initialize hands the items to an IndexedDownloadableResourceList, which reports back through
 * HandleStatus; that one method turns a status into tooltip, animation, enabled state and style. A
 * click, StartDownload or Initialize starts a download, while a timer watches for files that
 * vanish later. The state lives in m_impl, which is null until Initialize, so the entry points
 * test it first.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>

#include "ui_DownloadableResourceButton.h"

#include <TirvaneUtil/DownloadingUtil/DownloadFailureText.h>
#include <TirvaneUtil/DownloadingUtil/IndexedDownloadableResourceList.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMovie>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {

namespace {

const char* const STYLE_TAG = "styleTag";
const char* const CONTEXT = "DownloadableResourceButton";
// QT_TRANSLATE_NOOP only marks the text for extraction; the lookup happens when it is shown. The
// stored tooltip therefore stays in the source language and can be translated again after a
// language change.
const QString DOWNLOADING_MESSAGE =
    QStringLiteral(QT_TRANSLATE_NOOP("DownloadableResourceButton", "Resourses are downloading!"));
const QString ERROR_MESSAGE =
    QStringLiteral(QT_TRANSLATE_NOOP("DownloadableResourceButton", "Resourses are not downloaded!"));

// The temporary UTF-8 array lives until the end of the full expression, so the pointer stays valid
// for the whole translate call.
QString Translate(const char* context, const QString& text)
{
    return QCoreApplication::translate(context, text.toUtf8().constData());
}

}  // namespace

const int DownloadableResourceButton::CHECK_INTERVAL_MS = 5000;

class DownloadableResourceButton::Impl
{
public:
    std::unique_ptr<IndexedDownloadableResourceList> list;
    QString defaultTooltip;
    QString currentTooltip;
    bool enableOnError = false;
    bool manualStart = false;
    QPointer<QMovie> movie;
    bool movieWanted = false;  // the animation is to play; it starts once the button has painted
    bool painted = false;      // the button has painted at least once
    // Held as a bare pointer and read again at each language change, so the caller's string has to
    // outlive the button; a literal does.
    const char* text = nullptr;
    const char* textContext = nullptr;
    QPointer<QTimer> timer;
    bool usable = false;  // the models allow a click
    bool held = false;    // off whatever the models allow (SetHeld)
};

DownloadableResourceButton::DownloadableResourceButton(QWidget* parent)
    : QToolButton(parent), m_ui(std::make_unique<Ui_DownloadableResourceButton>())
{
    m_ui->setupUi(this);
    setEnabled(false);
    UpdateStyle(true);
}

DownloadableResourceButton::~DownloadableResourceButton() = default;

void DownloadableResourceButton::Initialize(Initializer&& initializer)
{
    // A second call is ignored, which keeps the first list, movie and timer.
    if (m_impl)
        return;
    m_impl = std::make_unique<Impl>();
    m_impl->list =
        std::make_unique<IndexedDownloadableResourceList>(std::vector<IDownloadStatusHandler*>{this});
    m_impl->defaultTooltip = initializer.tooltip;
    m_impl->currentTooltip = initializer.tooltip;
    m_impl->enableOnError = initializer.enableOnError;
    m_impl->text = initializer.text;
    m_impl->textContext = initializer.textContext;
    m_impl->list->SetResources(initializer.items);
    if (!initializer.moviePath.isEmpty())
        m_impl->movie = new QMovie(initializer.moviePath, QByteArray(), this);

    m_ui->movieLabel->setMovie(m_impl->movie);
    // Files already on disk enable the button at once, before the download reports anything. An
    // empty item list also counts as present.
    SetUsable(m_impl->list->IsResourcesExists());
    UpdateText();
    UpdateTooltip(m_impl->currentTooltip);
    m_impl->list->StartDownload();
    ShowMovie(true);

    m_impl->timer = new QTimer(this);
    m_impl->timer->setInterval(CHECK_INTERVAL_MS);
    connect(m_impl->timer, &QTimer::timeout, this, &DownloadableResourceButton::CheckFiles);
    m_impl->timer->start();
}

// Done restores the default tooltip, Error shows the error text, and the remaining statuses show
// the downloading text. The comparisons with Done rely on the enumeration placing Error above it.
void DownloadableResourceButton::HandleStatus(const DownloadInfo& info)
{
    if (!m_impl)
        return;
    m_impl->currentTooltip = info.status == DownloadInfo::Done    ? m_impl->defaultTooltip
                             : info.status == DownloadInfo::Error ? ERROR_MESSAGE
                                                                  : DOWNLOADING_MESSAGE;
    UpdateTooltip(m_impl->currentTooltip);
    if (info.status >= DownloadInfo::Done) {
        ShowMovie(false);
        // The popup appears only for a download begun by a click; background failures change just
        // the tooltip and the style.
        if (info.status == DownloadInfo::Error && m_impl->manualStart) {
            QToolTip::showText(
                QCursor::pos(),
                DownloadFailureText::WithModels(
                    tr("We have a problem downloading resource,\nplease check your internet connection "
                       "or contact our technical support."),
                    m_impl->list->MissingNames()));
        }
        // Cleared only on a final status, so progress reports in between keep the click remembered
        // until its outcome is known.
        m_impl->manualStart = false;
    }
    // With enableOnError, an Error leaves the button enabled, because a disabled widget gets no
    // mouse release and could not be clicked to retry. Without it, only Done enables the button.
    SetUsable(m_impl->enableOnError ? info.status >= DownloadInfo::Done : info.status == DownloadInfo::Done);
    UpdateStyle(info.status != DownloadInfo::Error);
}

void DownloadableResourceButton::StartDownload()
{
    if (!m_impl)
        return;
    m_impl->list->StartDownload();
    ShowMovie(true);
}

void DownloadableResourceButton::UpdateMovieStatus(bool on)
{
    ShowMovie(on);
}

// A hold masks the models' verdict without losing it. If Done arrives while held, usable becomes
// true but the button stays off; SetHeld(false) then enables it without a new status.
void DownloadableResourceButton::SetHeld(bool held)
{
    // A button never initialized stays off anyway.
    if (!m_impl)
        return;
    m_impl->held = held;
    SetUsable(m_impl->usable);
}

// Needs m_impl, which callers check beforehand. Enabling goes through here so that a status report
// cannot override a hold.
void DownloadableResourceButton::SetUsable(bool usable)
{
    m_impl->usable = usable;
    setEnabled(usable && !m_impl->held);
}

void DownloadableResourceButton::SetCheckInterval(int milliseconds)
{
    if (m_impl && m_impl->timer)
        m_impl->timer->setInterval(milliseconds);
}

// The disk is tested again at the click, since files may have gone since the last status. When
// they are all present the base class handles the release and emits clicked(). Otherwise the base
// handler is skipped, so no click is emitted, the button goes off and a manual download starts.
void DownloadableResourceButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_impl) {
        QToolButton::mouseReleaseEvent(event);
        return;
    }
    const bool exists = m_impl->list->IsResourcesExists();
    SetUsable(exists);
    if (exists) {
        ShowMovie(false);
        QToolButton::mouseReleaseEvent(event);
        return;
    }
    m_impl->manualStart = true;
    m_impl->list->StartDownload();
    ShowMovie(true);
}

void DownloadableResourceButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_impl) {
        UpdateTooltip(m_impl->currentTooltip);
        UpdateText();
    }
}

void DownloadableResourceButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!m_impl || m_impl->painted)
        return;
    // Set before the call is queued, so it is queued on the first paint only; after that ShowMovie
    // starts the movie directly.
    m_impl->painted = true;
    // Once this paint is on screen: the first frame's decoding does not hold up the window's first paint.
    if (m_impl->movieWanted)
        QMetaObject::invokeMethod(this, &DownloadableResourceButton::StartMovieIfWanted,
                                  Qt::QueuedConnection);
}

void DownloadableResourceButton::UpdateText()
{
    // Without a text the caption from the form stays as it is.
    if (!m_impl || !m_impl->text)
        return;
    setText(QCoreApplication::translate(m_impl->textContext ? m_impl->textContext : CONTEXT, m_impl->text));
}

void DownloadableResourceButton::UpdateTooltip(const QString& text)
{
    if (!m_impl)
        return;
    // Only the default tooltip uses the caller's context, because the two status messages are
    // registered under this class's own. The error text also lists the names absent from disk at
    // this moment.
    if (text == m_impl->defaultTooltip && m_impl->textContext)
        setToolTip(Translate(m_impl->textContext, text));
    else if (text == ERROR_MESSAGE)
        setToolTip(DownloadFailureText::WithModels(Translate(CONTEXT, text), m_impl->list->MissingNames()));
    else
        setToolTip(Translate(CONTEXT, text));
}

// The tag is state as well as styling: CheckFiles reads it back to tell whether an error is
// already showing.
void DownloadableResourceButton::UpdateStyle(bool normal)
{
    Util::ApplyWidgetStyle(this, normal ? QStringLiteral("normal") : QStringLiteral("needDownload"),
                           STYLE_TAG);
}

// Before the first paint this only records the wish and shows the label; paintEvent starts the
// movie later.
void DownloadableResourceButton::ShowMovie(bool on)
{
    if (!m_impl || !m_impl->movie)
        return;
    m_impl->movieWanted = on;
    if (!on)
        m_impl->movie->stop();
    m_ui->movieLabel->setVisible(on);
    if (on && m_impl->painted)
        StartMovieIfWanted();
}

// The queued call can arrive after ShowMovie(false), so the wish is tested again here. The state
// test keeps a running movie from being started twice.
void DownloadableResourceButton::StartMovieIfWanted()
{
    if (m_impl && m_impl->movie && m_impl->movieWanted && m_impl->movie->state() != QMovie::Running)
        m_impl->movie->start();
}

// Reports an Error when files disappear from under a usable button. That sets the tag to
// needDownload, so the next tick does not report it again, even if enableOnError keeps the button
// enabled.
void DownloadableResourceButton::CheckFiles()
{
    if (isEnabled() && property(STYLE_TAG).toString() == QLatin1String("normal") &&
        !m_impl->list->IsResourcesExists())
        HandleStatus(DownloadInfo{DownloadInfo::Error, 0});
}

}  // namespace Tirvane
}  // namespace Zelbor
