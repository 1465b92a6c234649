/*
 * Shows the progress of a run as a modal dialog with a changing description, an animated bar
 * texture and a percentage that travels with the bar. OnStarted starts the description timer and
 * the animation, SetValue moves the bar, and OnFinished or a close ends both. The animation drives
 * the frame number, and each new frame puts another image into the bar's style sheet. Those images
 * are made from the texture by OnTextureChanged and shared by the progress bars of the process.
 * The property setters only store and emit; the connections made in the constructor do the work.
 */
#include <TirvaneUtil/UI/ProgressBar/ProgressBar.h>

#include "UI/ProgressBar/ToolNameStyle.h"

#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/UI/ProgressBar/StatusMessageHelper.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <map>

namespace Zelbor {
namespace Tirvane {

const QString ProgressBar::CHUNK_STYLE =
    QStringLiteral("QProgressBar::chunk { background-image: url('%1'); }");
const QString ProgressBar::CHUNK_OVERLAY = QStringLiteral("chunkOverlay");
const QString ProgressBar::BAR_OVERLAY = QStringLiteral("progressOverlay");
const QString ProgressBar::MOVING_TEXT = QStringLiteral("movingText");
const QString ProgressBar::SEPARATOR = QStringLiteral("/");

namespace ProgressBarDetail {

const unsigned DESCRIPTION_INTERVAL_MS = 8000;

// Frame numbers of the texture animation: the end value itself while no frame count is known.
QVariant FrameInterpolator(const int& start, const int& end, qreal progress)
{
    if (end <= 0)
        return end;
    // This runs evenly from start to end only because the animation starts at 0. With 30 frames
    // the end is 29, and a progress of 0.5 gives 14.5, cut to frame 14.
    return static_cast<int>(start + static_cast<double>(end) * progress);
}

// The animation frames of the textures, written once per texture and process, each texture's in a
// folder of its own: every document gets a progress bar of its own, and writing them again held up the
// interface thread at each open.
struct TextureFrames
{
    // Removed with its contents when the static object in Frames() is destroyed at the end of the
    // process.
    QTemporaryDir folder;
    // Maps a texture's path to the folder that holds its frames.
    std::map<QString, QString> folders;
};

TextureFrames& Frames()
{
    static TextureFrames frames;
    return frames;
}

}  // namespace ProgressBarDetail

// ---- DescriptionUpdater

class ProgressBar::DescriptionUpdater::Impl
{
public:
    Type type = ByTimer;
    unsigned interval = 0;
    QTimer timer;
    std::function<void(const QString&)> callback;
    StatusMessageHelper helper;

    void Update()
    {
        if (type != Off && callback)
            callback(helper.GetMessage());
    }
};

ProgressBar::DescriptionUpdater::DescriptionUpdater(std::function<void(const QString&)> callback,
                                                    unsigned interval, Type type)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->type = type;
    m_impl->interval = interval;
    m_impl->callback = std::move(callback);
    m_impl->timer.setInterval(static_cast<int>(interval));
    if (type == ByTimer) {
        // The lambda keeps the Impl pointer, not this. The timer is a member of the same Impl, so
        // the connection cannot outlive what it points to.
        Impl* impl = m_impl.get();
        QObject::connect(&m_impl->timer, &QTimer::timeout, [impl] { impl->Update(); });
    }
}

ProgressBar::DescriptionUpdater::~DescriptionUpdater() = default;

void ProgressBar::DescriptionUpdater::Start()
{
    m_impl->helper.Reset();
    // Gives the first message at once; the timer alone would bring it only after a whole interval.
    m_impl->Update();
    m_impl->timer.start();
}

void ProgressBar::DescriptionUpdater::Stop()
{
    m_impl->timer.stop();
}

void ProgressBar::DescriptionUpdater::SetValue(unsigned value)
{
    // With an interval of 10 the text changes at 0, 10, 20 and so on. An interval of 0 is ruled
    // out first, since the remainder would divide by zero.
    if (m_impl->type == ByValue && m_impl->interval != 0 && value % m_impl->interval == 0)
        m_impl->Update();
}

// ---- ProgressBar

ProgressBar::ProgressBar(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags),
      m_controller(new ProgressController(this)),
      m_animation(new QPropertyAnimation(this, "Frame")),
      m_descriptionUpdater(std::make_unique<DescriptionUpdater>(
          [this](const QString& text) { OnDescriptionChanged(text); },
          ProgressBarDetail::DESCRIPTION_INTERVAL_MS, DescriptionUpdater::ByTimer))
{
    // Lets the event type travel as an argument through queued connections.
    qRegisterMetaType<Core::NotifyEvent>("Core::NotifyEvent");
    SetupUi();

    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::PROGRESS_DESCRIPTION_CHANGED,
                                             this, "1OnDescriptionChanged(QString)", false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                             "1OnChangeTool(int)", false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::GET_TOOL_ID, this,
                                            "2getToolId(int&)", false);

    connect(m_cancelButton, &QToolButton::clicked, this, &ProgressBar::OnCancelProgress);
    connect(this, &QDialog::accepted, this, [this] {
        m_animation->stop();
        m_descriptionUpdater->Stop();
    });

    // Replaces the flags passed to the constructor. This has to come before the dialog is shown,
    // because setting window flags hides a visible window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
    setFixedSize(size());
    m_progressBar->setTextVisible(false);

    // Children made later lie on top, so the order is text, chunk overlay, bar overlay. The chunk
    // overlay starts with no size, and until it gets one its width counts as 0 in OnValueChanged.
    m_movingText = new QLabel(m_progressBar);
    m_movingText->setObjectName(MOVING_TEXT);
    m_chunkOverlay = new QWidget(m_progressBar);
    m_chunkOverlay->setObjectName(CHUNK_OVERLAY);
    m_chunkOverlay->resize(0, 0);
    auto* barOverlay = new QWidget(m_progressBar);
    barOverlay->setObjectName(BAR_OVERLAY);

    connect(m_progressBar, &QProgressBar::valueChanged, this, &ProgressBar::OnValueChanged);

    qRegisterAnimationInterpolator<int>(ProgressBarDetail::FrameInterpolator);
    m_animation->setLoopCount(-1);
    m_animation->setStartValue(0);
    m_animation->setDuration(m_duration);

    connect(this, &ProgressBar::DurationChanged, this, [this] { m_animation->setDuration(m_duration); });
    // Frames are numbered from 0, so 30 of them end at 29. A count of 0 ends at -1, which
    // OnFrameChanged ignores.
    connect(this, &ProgressBar::FramesChanged, this, [this] { m_animation->setEndValue(m_frames - 1); });
    connect(this, &ProgressBar::FrameChanged, this, &ProgressBar::OnFrameChanged);
    // Without a temporary folder there is nowhere to write frames, so a new texture is then stored
    // but not processed.
    if (ProgressBarDetail::Frames().folder.isValid())
        connect(this, &ProgressBar::TextureChanged, this, &ProgressBar::OnTextureChanged);

    int id = -1;
    emit getToolId(id);
    OnChangeTool(id);
}

ProgressBar::~ProgressBar()
{
    // Others may still hold the controller from GetProgressController, so it must not keep
    // pointing at this dialog.
    m_controller->ResetProgressBar(nullptr);
    m_animation->stop();
}

void ProgressBar::SetupUi()
{
    setObjectName(QStringLiteral("ProgressBar"));
    setWindowModality(Qt::ApplicationModal);
    resize(390, 144);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMinimumSize(390, 144);
    setMaximumSize(390, QWIDGETSIZE_MAX);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(14);
    m_verticalLayout->setContentsMargins(10, 10, 10, 10);

    m_labelProcess = new QLabel(this);
    m_labelProcess->setObjectName(QStringLiteral("labelProcess"));
    m_labelProcess->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    m_labelProcess->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapping has to match the Qt::TextWordWrap with which OnDescriptionChanged measures the
    // text.
    m_labelProcess->setWordWrap(true);
    m_labelProcess->setTextFormat(Qt::PlainText);
    m_verticalLayout->addWidget(m_labelProcess);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_progressBar->setValue(0);
    m_verticalLayout->addWidget(m_progressBar, 0, Qt::AlignHCenter);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_cancelButton = new QToolButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_horizontalLayout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    m_verticalLayout->addLayout(m_horizontalLayout);

    RetranslateUi();
}

void ProgressBar::RetranslateUi()
{
    setWindowTitle(QCoreApplication::translate("ProgressBar", "Processing..."));
    // After a language change this text replaces the current description until the next one
    // arrives.
    m_labelProcess->setText(QCoreApplication::translate("ProgressBar", "Erasing in progress, please wait…"));
    m_cancelButton->setText(QCoreApplication::translate("ProgressBar", "Cancel"));
}

void ProgressBar::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

void ProgressBar::OnStarted()
{
    m_cancelled = false;
    m_cancelButton->setEnabled(false);
    // This sends the first description straight to OnDescriptionChanged, so the dialog has its
    // fitting height before it is shown.
    m_descriptionUpdater->Start();
    m_animation->start();
    setModal(true);
    show();
}

void ProgressBar::closeEvent(QCloseEvent* event)
{
    // A close (the program closing its windows as it quits, or the window's own button) asks the run to
    // stop, as Cancel does, and takes the dialog down at once: a dialog left showing, by a run still going
    // or one whose end never came, never keeps the program from ending.
    if (isVisible())
        OnCancelProgress();
    // Closing this way does not emit accepted, whose handler otherwise stops these two. The base
    // class is left out because its closeEvent goes through reject(), which here keeps the dialog
    // visible, and would then refuse the close.
    m_descriptionUpdater->Stop();
    m_animation->stop();
    hide();
    event->accept();
}

void ProgressBar::OnFinished(Core::NotifyEvent event)
{
    // Directly connected receivers hear of the end while the dialog is still up; accept() then
    // hides it and stops the timer and the animation.
    emit progressFinished(event);
    accept();
}

void ProgressBar::SetValue(int percent)
{
    m_progressBar->setValue(percent);
    if (!m_cancelled)
        m_cancelButton->setEnabled(true);
    // A negative value is raised to 0 first, as the cast would turn -1 into a huge number.
    m_descriptionUpdater->SetValue(static_cast<unsigned>(percent < 0 ? 0 : percent));
}

SP<Core::IProgressController> ProgressBar::GetProgressController() const
{
    return SP<Core::IProgressController>(m_controller.get());
}

void ProgressBar::Close() {}

void ProgressBar::SetInfiniteProgress(bool infinite)
{
    m_cancelButton->setVisible(!infinite);
    m_movingText->setVisible(!infinite);
    // A range of 0 to 0 makes Qt draw a busy indicator. The range is set before the value because
    // Qt checks a new value against the range in force.
    m_progressBar->setRange(0, infinite ? 0 : 100);
    m_progressBar->setValue(infinite ? 100 : 0);
}

// SetInfiniteProgress sets the same visibility, so the later of the two calls counts.
void ProgressBar::SetCancelButtonVisible(bool visible)
{
    m_cancelButton->setVisible(visible);
}

void ProgressBar::SetMovableTextVisible(bool visible)
{
    m_movingText->setVisible(visible);
}

void ProgressBar::SetAlignment(Qt::Alignment cancelAlignment, Qt::Alignment labelAlignment)
{
    m_horizontalLayout->setAlignment(m_cancelButton, cancelAlignment);
    m_verticalLayout->setAlignment(m_labelProcess, labelAlignment);
}

// The result still holds %1, as in folder/0/chunk_%1.png; callers fill in the frame number with
// arg().
QString ProgressBar::TexturePath() const
{
    return m_framesFolder + SEPARATOR + m_frameNameTemplate;
}

void ProgressBar::OnCancelProgress()
{
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    m_controller->SetStop(true);
}

// Escape only asks the run to stop; the dialog stays until OnFinished.
void ProgressBar::reject()
{
    OnCancelProgress();
}

void ProgressBar::OnChangeTool(int id)
{
    ApplyToolNameStyle(this, id);
}

void ProgressBar::OnDescriptionChanged(QString text)
{
    // The label's present height counts, also before the dialog was first shown.
    ensurePolished();
    m_verticalLayout->activate();
    const QFontMetrics metrics(m_labelProcess->font());
    const int height =
        metrics.boundingRect(QRect(0, 0, m_labelProcess->width(), 100), Qt::TextWordWrap, text).height();
    // Has to be read before setFixedHeight, which resizes the label at once.
    const int oldLabelHeight = m_labelProcess->height();
    m_labelProcess->setFixedHeight(height);
    m_labelProcess->updateGeometry();
    m_labelProcess->setText(text);
    // The dialog changes by as much as the label: a label going from 20 to 48 takes a dialog of
    // 144 to 172, and the bar and button keep their heights.
    setFixedHeight(this->height() - oldLabelHeight + height);
    updateGeometry();
}

void ProgressBar::OnValueChanged(int value)
{
    // The percentage label is as wide as its text and as high as the bar.
    m_movingText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_movingText->setText(QString::number(value) + QLatin1Char('%'));
    m_movingText->resize(m_movingText->sizeHint().width(), m_progressBar->height());

    const int width = m_progressBar->width();
    // For a bar 350 wide, 40 percent ends at 140. With an overlay 20 wide and a text 30 wide, the
    // overlay goes to 120 and the text to 100, its right edge at the overlay's middle. Near 0 the
    // positions are negative, and the bar clips its children there.
    const double end = value * width / 100.0;
    m_chunkOverlay->move(static_cast<int>(std::floor(end - m_chunkOverlay->width())), 0);
    m_movingText->move(
        static_cast<int>(std::floor(end - m_movingText->width() - 0.5 * m_chunkOverlay->width())), 0);
}

void ProgressBar::OnFrameChanged()
{
    if (m_frame < 0)
        return;
    // A negative direction plays the frames backwards: of 30 frames, 0 becomes 29.
    const int frame = m_direction < 0 ? m_frames - 1 - m_frame : m_frame;
    m_progressBar->setStyleSheet(CHUNK_STYLE.arg(TexturePath().arg(frame)));
}

void ProgressBar::OnTextureChanged()
{
    const QStringList parts = m_texture.split(SEPARATOR);
    m_frameNameTemplate = parts.isEmpty() ? QString() : parts.last();
    // Turns chunk.png into chunk_%1.png. A name with more dots gets several %1, and arg() fills
    // them all with the same number.
    m_frameNameTemplate.replace(QLatin1Char('.'), QStringLiteral("_%1."));

    ProgressBarDetail::TextureFrames& frames = ProgressBarDetail::Frames();
    const auto known = frames.folders.find(m_texture);
    if (known != frames.folders.end()) {
        m_framesFolder = known->second;
        // The files may have been deleted from the temporary folder meanwhile; if frame 0 is gone,
        // all are written again into the same folder.
        if (QFileInfo::exists(TexturePath().arg(0)))
            return;
    } else {
        // The number of textures known so far names the new folder. Entries are never removed, so
        // no two textures share one, and a texture that failed below leaves its number to the
        // next.
        m_framesFolder = frames.folder.filePath(QString::number(frames.folders.size()));
    }
    const QImage texture = QImage(m_texture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (texture.isNull() || !QDir().mkpath(m_framesFolder))
        return;
    frames.folders[m_texture] = m_framesFolder;
    QImage frame = texture;
    QPainter painter(&frame);
    const int width = texture.width();
    const int height = texture.height();
    // Writes one frame per pixel of width, each moved right by shift with the cut-off part put
    // back at the left. At a width of 40 and a shift of 10, columns 0 to 29 go to x 10 and columns
    // 30 to 39 to x 0. Files exist for 0 to width - 1 only, so the frame count must not exceed the
    // texture's width.
    for (int shift = 0; shift < width; ++shift) {
        painter.drawImage(shift, 0, texture, 0, 0, width - shift, height);
        if (shift > 0)
            painter.drawImage(0, 0, texture, width - shift, 0, shift, height);
        frame.save(TexturePath().arg(shift), "png");
    }
}

void ProgressBar::SetFrame(int frame)
{
    // An unchanged number emits nothing, which spares the bar a new style sheet.
    if (m_frame == frame)
        return;
    m_frame = frame;
    emit FrameChanged();
}

void ProgressBar::SetFrames(int frames)
{
    if (m_frames == frames)
        return;
    m_frames = frames;
    emit FramesChanged();
}

void ProgressBar::SetDuration(int duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    emit DurationChanged();
}

// Takes effect with the next frame, when OnFrameChanged reads the direction.
void ProgressBar::SetDirection(int direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    emit DirectionChanged();
}

void ProgressBar::SetTexture(const QString& texture)
{
    if (m_texture == texture)
        return;
    // Stored before the signal, because OnTextureChanged reads the path from the member.
    m_texture = texture;
    emit TextureChanged();
}

}  // namespace Tirvane
}  // namespace Zelbor
