/*
 * Runs the bar with the previous, next, delete and show band buttons, and links the file watcher
 * with the rest of the program over the connector's signals and slots. Buttons and hotkeys meet in
 * StepImpl and DeleteImageImpl, which ask the watcher for the file and send signals to open it.
 * The toggle's state is put aside while no document is open and restored with the next one. While
 * the editing core works, whatever needs an answer from the document is held back, and
 * OnCoreDrawerLock carries it out once the lock ends.
 */
#include <TirvaneUI/UI/FilmStrip/FileWatcherWidget.h>

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherFactory.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherPath.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherStep.h>
#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcher.h>
#include <TirvaneUI/UI/FilmStrip/FileTrash.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Path/ioPath.h>

#include <glog/logging.h>

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace {

// The keys under which the band's state is stored; with a changed key, values already saved are no
// longer found.
const std::string BAND_SHOW_KEY = "bandShow";
const std::string BAND_POSITION_KEY = "bandPosition";
// Limits the reading of a folder whose files are being written to about four times a second.
const int FILE_WRITTEN_INTERVAL_MS = 250;

using Statistics = DovizIded::IStatisticsEventHandler;

// Registers the enum with Qt's type system when the program loads, so that signals can carry it
// through queued connections. The constructor mentions the variable so that it does not count as
// unused.
const int registeredBandPosition = qRegisterMetaType<BandPosition>("Tirvane::BandPosition");

std::shared_ptr<App::ISettingsManager> Preferences()
{
    return GetApplication().GetSettingsManager();
}

}  // namespace

// The widget's form.
struct FileWatcherWidgetForm
{
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* nextPrevFrame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* prevImageButton = nullptr;
    QToolButton* nextImageButton = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* lineShowBand = nullptr;
    QToolButton* showBandButton = nullptr;
    QToolButton* deleteImageButton = nullptr;

    // Must run once, before the pointers are used. The widgets get the bar or its frame as their
    // parent, so Qt deletes them and the form owns nothing.
    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("FileWatcherWidget"));
        widget->resize(508, 121);
        horizontalLayout_4 = new QHBoxLayout(widget);
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        horizontalLayout_4->setSpacing(0);
        horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
        // The two spacers centre previous and next; they ask for no height, which would be the whole bar's.
        horizontalLayout_4->addItem(new QSpacerItem(213, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

        nextPrevFrame = new QFrame(widget);
        nextPrevFrame->setObjectName(QStringLiteral("nextPrevFrame"));
        nextPrevFrame->setMinimumSize(0, 0);
        horizontalLayout = new QHBoxLayout(nextPrevFrame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(10, 0, 10, 0);
        prevImageButton = new QToolButton(nextPrevFrame);
        prevImageButton->setObjectName(QStringLiteral("prevImageButton"));
        prevImageButton->setProperty("hotkeyTag", QStringLiteral("prevImage"));
        horizontalLayout->addWidget(prevImageButton);
        nextImageButton = new QToolButton(nextPrevFrame);
        nextImageButton->setObjectName(QStringLiteral("nextImageButton"));
        nextImageButton->setProperty("hotkeyTag", QStringLiteral("nextImage"));
        horizontalLayout->addWidget(nextImageButton);
        horizontalLayout_4->addWidget(nextPrevFrame);

        horizontalLayout_4->addItem(new QSpacerItem(212, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(12);
        int left = 0;
        int top = 0;
        int bottom = 0;
        // Only the right margin is changed, to 12; the other three are read first and written back
        // as they were.
        horizontalLayout_2->getContentsMargins(&left, &top, nullptr, &bottom);
        horizontalLayout_2->setContentsMargins(left, top, 12, bottom);
        lineShowBand = new QFrame(widget);
        lineShowBand->setObjectName(QStringLiteral("lineShowBand"));
        lineShowBand->setFrameShape(QFrame::VLine);
        lineShowBand->setFrameShadow(QFrame::Sunken);
        horizontalLayout_2->addWidget(lineShowBand);
        showBandButton = new QToolButton(widget);
        showBandButton->setObjectName(QStringLiteral("showBandButton"));
        showBandButton->setCheckable(true);
        horizontalLayout_2->addWidget(showBandButton);
        // The inner layout was made without a parent; adding it here hands it over to the outer
        // one.
        horizontalLayout_4->addLayout(horizontalLayout_2);

        deleteImageButton = new QToolButton(widget);
        deleteImageButton->setObjectName(QStringLiteral("deleteImageButton"));
        horizontalLayout_4->addWidget(deleteImageButton);

        // Texts are set apart from the construction so that a change of language can repeat this
        // step alone.
        retranslateUi();
    }

    void retranslateUi()
    {
        const char* context = "FileWatcherWidget";
        prevImageButton->setToolTip(QCoreApplication::translate(context, "Previous"));
        prevImageButton->setText(QCoreApplication::translate(context, "<"));
        nextImageButton->setToolTip(QCoreApplication::translate(context, "Next"));
        nextImageButton->setText(QCoreApplication::translate(context, ">"));
        showBandButton->setToolTip(QCoreApplication::translate(context, "show / hide band"));
        showBandButton->setText(QCoreApplication::translate(context, "Show band"));
        deleteImageButton->setToolTip(QCoreApplication::translate(context, "Delete"));
        deleteImageButton->setText(QCoreApplication::translate(context, "del"));
    }
};

class FileWatcherWidget::Impl
{
public:
    FileWatcherWidgetForm form;
    std::shared_ptr<IFileWatcher> watcher = FileWatcherFactory().CreateFileWatcher();
    // Kept as an int, the form in which the settings store it, and cast to the enum when showBand
    // is sent.
    int bandPosition = BandPositionBottom;
    // Set by AnimateKey: the next click comes from the animation of a hotkey whose action has
    // already run, so the click handler must not run it again.
    bool hotkeyPending = false;
    // While set, a change of document leaves the toggle as it is; RestoreVisibleState ends this.
    bool holdVisibility = false;
    // False for an App Store application: the toggle is hidden, and previous and next stay
    // disabled.
    bool browsingAllowed = !IsAppStoreApplication();
    // True until the stored band state has been taken over, by the first document or by
    // SaveVisibleState. While it is true the destructor writes nothing, so a run without a
    // document leaves the stored values alone.
    bool settingsPending = true;
    // The toggle's state put aside: 0 for nothing saved, 1 for shown, 2 for hidden.
    int savedVisibility = 0;
    // While the editing core works (CORE_DRAWER_LOCK) the document answers no question before the work
    // has ended: what needs an answer from it waits here for the lock's end.
    bool coreBusy = false;
    // A flag and not a queue entry, because one reading of the folder covers all the changes
    // before it.
    bool folderChangePending = false;
    // Calls in the order in which they came; they hold copies of their arguments, as the caller's
    // are gone by the time they run.
    std::vector<std::function<void()>> afterWork;
    // A file that another program is still writing changes many times a second: the folder is read again
    // once per interval while it does, not at every change.
    QTimer fileWritten;

    // The second argument is the value for a key not stored yet: the band starts open where
    // browsing is allowed.
    bool StoredBandShow() const { return Preferences()->GetBool(BAND_SHOW_KEY, browsingAllowed); }
};

FileWatcherWidget::FileWatcherWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_impl(std::make_unique<Impl>())
{
    (void)registeredBandPosition;
    Impl& impl = *m_impl;
    FileWatcherWidgetForm& form = impl.form;
    // Comes first, because the form's pointers are null before it.
    form.setupUi(this);
    connect(form.deleteImageButton, &QToolButton::clicked, this,
            &FileWatcherWidget::OnDeleteImageButtonClicked);
    connect(form.nextImageButton, &QToolButton::clicked, this, &FileWatcherWidget::OnNextImageButtonClicked);
    connect(form.prevImageButton, &QToolButton::clicked, this, &FileWatcherWidget::OnPrevImageButtonClicked);
    form.lineShowBand->setVisible(impl.browsingAllowed);
    form.showBandButton->setVisible(impl.browsingAllowed);
    form.showBandButton->setEnabled(impl.browsingAllowed);

    // Fires once per start, so the next file change has to start it again.
    impl.fileWritten.setSingleShot(true);
    impl.fileWritten.setInterval(FILE_WRITTEN_INTERVAL_MS);
    connect(&impl.fileWritten, &QTimer::timeout, this, &FileWatcherWidget::OnDirectoryChanged);
    // Subscribed after the form is built, since the watcher's calls go straight to its buttons.
    impl.watcher->AddSubscriber(*this);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace WS = Workspace::IObjectsConnectorID;
    // The connector takes signatures as text: 2 marks a signal and 1 a slot, as Qt's SIGNAL and
    // SLOT macros do. Renaming a slot or changing its parameters means changing its text here too.
    ObjectsConnector::registerEmitter(Int::OPEN_FILE, this, "2openFile(const QString&)");
    ObjectsConnector::registerEmitter(WS::OPEN_FILE_AFTER_ERROR, this,
                                      "2openFileAfterError(const std::vector<std::string>&, int, int)");
    ObjectsConnector::registerEmitter(WS::FILE_LIST_CHANGED, this,
                                      "2fileListChanged(const std::vector<std::string>&, int)");
    ObjectsConnector::registerEmitter(WS::FILE_INDEX_CHANGED, this, "2fileIndexChanged(int)");
    ObjectsConnector::registerEmitter(WS::FOLDER_EMPTY, this, "2folderEmpty()");
    ObjectsConnector::registerReceiver(WS::PREVIOUS_FILE_ARROW, this, "1OnPrevImageArrow()");
    ObjectsConnector::registerReceiver(WS::NEXT_FILE_ARROW, this, "1OnNextImageArrow()");
    ObjectsConnector::registerReceiver(WS::PREVIOUS_FILE_PAGE, this, "1OnPrevImagePage()");
    ObjectsConnector::registerReceiver(WS::NEXT_FILE_PAGE, this, "1OnNextImagePage()");
    ObjectsConnector::registerReceiver(WS::DELETE_FILE, this, "1OnDeleteImageHotkey()");
    ObjectsConnector::registerReceiver(WS::GET_BAND_VISIBLE_CONTROLLER, this,
                                       "1OnGetBandVisibleController(IBandVisibleController*&)");
    ObjectsConnector::registerReceiver(Int::SAVE_FILE_AFTER, this, "1OnFileSaved(const QString&)");
    ObjectsConnector::registerReceiver(Int::CORE_DRAWER_LOCK, this, "1OnCoreDrawerLock(bool)", false);

    impl.bandPosition = Preferences()->GetInt(BAND_POSITION_KEY, BandPositionBottom);
    // Whatever sets the toggle, a click or the code, the band is told here. toggled is sent only
    // on a real change, so setting the same state again has no effect.
    connect(
        form.showBandButton, &QToolButton::toggled, this,
        [this](bool checked) { emit showBand(checked, static_cast<BandPosition>(m_impl->bandPosition)); },
        Qt::DirectConnection);
}

FileWatcherWidget::~FileWatcherWidget()
{
    Impl& impl = *m_impl;
    // Without this check the toggle's initial unchecked state would overwrite the user's stored
    // choice.
    if (!impl.settingsPending) {
        const std::shared_ptr<App::ISettingsManager> preferences = Preferences();
        preferences->SetInt(BAND_POSITION_KEY, impl.bandPosition);
        preferences->SetBool(BAND_SHOW_KEY, GetSaveSettingsBandVisible());
    }
    impl.watcher->DeleteSubscriber(*this);
}

QToolButton* FileWatcherWidget::Button(const char* objectName) const
{
    // Null if the bar has no tool button of that name.
    return findChild<QToolButton*>(QString::fromLatin1(objectName));
}

// A saved state goes before the toggle. If a document closes with the band open, the toggle is
// switched off and 1 is saved; quitting then still stores the band as shown.
bool FileWatcherWidget::GetSaveSettingsBandVisible() const
{
    const Impl& impl = *m_impl;
    if (!impl.browsingAllowed)
        return false;
    if (impl.savedVisibility != 0)
        return impl.savedVisibility == 1;
    return impl.form.showBandButton->isChecked();
}

bool FileWatcherWidget::IsDeleteEnabled() const
{
    // Looks at the button and its parents below this widget, so the answer does not depend on the
    // bar itself being disabled.
    return m_impl->form.deleteImageButton->isEnabledTo(const_cast<FileWatcherWidget*>(this));
}

// Switches the band off when the document closes and on again with the next one. With the band
// open, closing saves 1 and unchecks the toggle; the next document checks it and resets the saved
// value to 0. A band that was already hidden saves nothing and stays hidden.
void FileWatcherWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // Has to come first: GetWorkspaceController below is expected to answer for the new document.
    IWorkspaceUser::SetWorkspaceController(controller);
    Impl& impl = *m_impl;
    impl.watcher->SetWorkspaceController(controller);
    // The watcher has been told by now; only the toggle is left alone during a hold.
    if (impl.holdVisibility)
        return;
    QToolButton* toggle = impl.form.showBandButton;
    const bool open = GetWorkspaceController(false) != nullptr;
    if (open && impl.savedVisibility != 0) {
        toggle->setChecked(impl.savedVisibility == 1);
        impl.savedVisibility = 0;
        return;
    }
    if (!open) {
        // A value saved earlier is kept, so a second call without a document does not replace it.
        if (toggle->isChecked() && impl.savedVisibility == 0) {
            impl.savedVisibility = 1;
            toggle->setChecked(false);
        }
        return;
    }
    // The first document with nothing saved: the stored setting is applied once, and from then on
    // the toggle itself holds the state.
    if (impl.settingsPending) {
        impl.settingsPending = false;
        toggle->setChecked(impl.StoredBandShow());
    }
}

// Puts the toggle's state aside for RestoreVisibleState. With hold set, documents may come and go
// in between without touching the toggle or the saved value.
void FileWatcherWidget::SaveVisibleState(bool hold)
{
    Impl& impl = *m_impl;
    impl.holdVisibility = hold;
    // The toggle has not taken over the setting yet, so its unchecked state says nothing; the
    // stored value is used instead.
    if (impl.settingsPending) {
        impl.savedVisibility = impl.StoredBandShow() ? 1 : 2;
        impl.settingsPending = false;
        return;
    }
    impl.savedVisibility = impl.form.showBandButton->isChecked() && impl.browsingAllowed ? 1 : 2;
}

// Belongs after SaveVisibleState: if nothing was saved, the value is 0 and the band is hidden,
// just as for 2.
void FileWatcherWidget::RestoreVisibleState()
{
    Impl& impl = *m_impl;
    impl.holdVisibility = false;
    const bool show = impl.savedVisibility == 1;
    impl.savedVisibility = 0;
    impl.form.showBandButton->setChecked(show);
}

void FileWatcherWidget::SetVisibleState(bool visible)
{
    m_impl->form.showBandButton->setChecked(visible);
}

// An object that is not a QFileSystemWatcher, or a null pointer, is ignored.
void FileWatcherWidget::SubscribeToDirectoryChanged(QObject* watcher)
{
    auto* folders = qobject_cast<QFileSystemWatcher*>(watcher);
    if (!folders)
        return;
    connect(folders, &QFileSystemWatcher::directoryChanged, this, &FileWatcherWidget::OnDirectoryChanged);
    // The watcher also follows the folder's images that could not be read yet, until they can.
    connect(folders, &QFileSystemWatcher::fileChanged, this, [this] {
        // A running timer is not restarted, as steady writing would then put off the reading for
        // as long as it lasts. Changes at 0, 100 and 200 ms lead to one reading at 250 ms.
        if (!m_impl->fileWritten.isActive())
            m_impl->fileWritten.start();
    });
}

// Both conditions must hold: the watcher cannot enable the buttons where browsing is not allowed.
void FileWatcherWidget::SetNavigationEnabled(bool enabled)
{
    Impl& impl = *m_impl;
    impl.form.prevImageButton->setEnabled(enabled && impl.browsingAllowed);
    impl.form.nextImageButton->setEnabled(enabled && impl.browsingAllowed);
}

void FileWatcherWidget::SetDeleteEnabled(bool enabled)
{
    m_impl->form.deleteImageButton->setEnabled(enabled);
}

void FileWatcherWidget::SetDeleteVisible(bool visible)
{
    m_impl->form.deleteImageButton->setVisible(visible);
}

// Passed on as a signal through the connector; this bar keeps no copy of the list.
void FileWatcherWidget::NotifyFileListChanged(const std::vector<std::string>& files, int index)
{
    emit fileListChanged(files, index);
}

void FileWatcherWidget::NotifyFileIndexChanged(int index)
{
    emit fileIndexChanged(index);
}

// After a hotkey this click is just the end of the button's animation, and the step has already
// been made. Clearing the mark lets the next real click through.
void FileWatcherWidget::OnNextImageButtonClicked()
{
    if (!m_impl->hotkeyPending)
        NextImageImpl(Statistics::NAME_LIST_IMAGE, Statistics::VAL_SOURCE_TOOLBAR);
    m_impl->hotkeyPending = false;
}

void FileWatcherWidget::OnPrevImageButtonClicked()
{
    if (!m_impl->hotkeyPending)
        PrevImageImpl(Statistics::NAME_LIST_IMAGE, Statistics::VAL_SOURCE_TOOLBAR);
    m_impl->hotkeyPending = false;
}

void FileWatcherWidget::OnDeleteImageButtonClicked()
{
    if (!m_impl->hotkeyPending)
        DeleteImageImpl(Statistics::NAME_REMOVE_IMAGE, Statistics::VAL_SOURCE_TOOLBAR);
    m_impl->hotkeyPending = false;
}

// Shows a hotkey as a press of its button. The click follows after 100 ms, while the caller runs
// the action at once, so the mark must be set before the animation starts.
void FileWatcherWidget::AnimateKey(QToolButton* button)
{
    // A disabled button gives no click, so nothing would clear the mark.
    if (!button->isEnabled())
        return;
    m_impl->hotkeyPending = true;
    button->animateClick(100);
}

// The arrow and page variants do the same step and differ in the source reported to the
// statistics. With the button disabled the step is still tried, and StepImpl makes its own checks.
void FileWatcherWidget::OnNextImageArrow()
{
    AnimateKey(m_impl->form.nextImageButton);
    NextImageImpl(Statistics::NAME_LIST_IMAGE, Statistics::VAL_SOURCE_HOTKEY_ARROW);
}

void FileWatcherWidget::OnNextImagePage()
{
    AnimateKey(m_impl->form.nextImageButton);
    NextImageImpl(Statistics::NAME_LIST_IMAGE, Statistics::VAL_SOURCE_HOTKEY_PAGE);
}

void FileWatcherWidget::OnPrevImageArrow()
{
    AnimateKey(m_impl->form.prevImageButton);
    PrevImageImpl(Statistics::NAME_LIST_IMAGE, Statistics::VAL_SOURCE_HOTKEY_ARROW);
}

void FileWatcherWidget::OnPrevImagePage()
{
    AnimateKey(m_impl->form.prevImageButton);
    PrevImageImpl(Statistics::NAME_LIST_IMAGE, Statistics::VAL_SOURCE_HOTKEY_PAGE);
}

void FileWatcherWidget::OnDeleteImageHotkey()
{
    QToolButton* button = m_impl->form.deleteImageButton;
    // The key deletes only what the button would: not for the companion's list, not a read-only file.
    if (!button->isVisibleTo(this) || !button->isEnabled())
        return;
    // Comes before the deletion because the question may still be open when the animated click
    // arrives; the mark keeps that click from asking a second time.
    AnimateKey(button);
    DeleteImageImpl(Statistics::NAME_REMOVE_IMAGE, Statistics::VAL_LAUNCH_MODE_SHORTCUT);
}

void FileWatcherWidget::OnDirectoryChanged()
{
    Impl& impl = *m_impl;
    // The watcher asks the document for its file: while the core works, once it has ended (many changes
    // meanwhile are read as one).
    if (impl.coreBusy) {
        impl.folderChangePending = true;
        return;
    }
    impl.watcher->ProcessDirectoryChanged(true);
}

// Put off while the core works, and then run again from the top, so a document closed in the
// meantime is noticed and the save is ignored.
void FileWatcherWidget::OnFileSaved(const QString& path)
{
    if (m_impl->coreBusy) {
        m_impl->afterWork.push_back([this, path] { OnFileSaved(path); });
        return;
    }
    if (GetWorkspaceController(false))
        m_impl->watcher->OnFileSaved(path);
}

// At the end of the lock the folder is read first, then the waiting calls run in their order. The
// busy flag is cleared before that, or they would queue themselves again. Flag and queue are
// emptied before use, so whatever arrives during the calls goes into a new queue and not into the
// one being walked through.
void FileWatcherWidget::OnCoreDrawerLock(bool locked)
{
    Impl& impl = *m_impl;
    impl.coreBusy = locked;
    if (locked)
        return;
    if (std::exchange(impl.folderChangePending, false))
        impl.watcher->ProcessDirectoryChanged(true);
    // What is done now may wait for another lock again.
    for (const std::function<void()>& call : std::exchange(impl.afterWork, {}))
        call();
}

void FileWatcherWidget::OnGetBandVisibleController(IBandVisibleController*& controller)
{
    // Answers by filling the caller's reference. The pointer is not owned by the caller and is
    // valid as long as this widget lives.
    controller = this;
}

void FileWatcherWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_impl->form.retranslateUi();
}

void FileWatcherWidget::NextImageImpl(const std::string& name, const std::string& source)
{
    StepImpl(1, name, source);
}

void FileWatcherWidget::PrevImageImpl(const std::string& name, const std::string& source)
{
    StepImpl(-1, name, source);
}

// Reports the step and then asks for the neighbouring file, with direction 1 for next and -1 for
// previous. An empty source makes the step without reporting it.
void FileWatcherWidget::StepImpl(int direction, const std::string& name, const std::string& source)
{
    // With fewer than two files there is no other one to go to.
    if (m_impl->watcher->GetFilesCount() < 2)
        return;
    if (!GetWorkspaceController(false)) {
        LOG(WARNING) << "No document is open: nothing to browse from";
        return;
    }
    SendStatistics(name, source);
    if (const std::optional<FileWatcherStep> step = FileWatcherStep::From(*m_impl->watcher, direction)) {
        // Sent before openFile, so that the receiver already knows the list and the fallback
        // position if the open fails.
        emit openFileAfterError(step->files, step->fallback, step->step);
        emit openFile(QString::fromStdString(step->path));
    }
}

// Deletes the file shown and moves on to the next, or reports the folder as empty. A refusal or a
// failed move ends it with the document and the settings untouched.
void FileWatcherWidget::DeleteImageImpl(const std::string& name, const std::string& source)
{
    // The file shown is asked of the document: while the core works, once it has ended.
    if (m_impl->coreBusy) {
        // Name and source are captured by value, because the references end with this call.
        m_impl->afterWork.push_back([this, name, source] { DeleteImageImpl(name, source); });
        return;
    }
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document) {
        LOG(WARNING) << "No document is open: nothing to delete";
        return;
    }
    SendStatistics(name, source);
    // The file the strip shows and whose rights were checked: the file a save under another name wrote
    // once the strip selects it, else the file the document was opened from.
    const IFileWatcher& watcher = *m_impl->watcher;
    // Made absolute and given native separators, so that it can match the watcher's path as text;
    // on Windows D:/pics/a.png becomes D:\pics\a.png.
    const QString written =
        QDir::toNativeSeparators(QFileInfo(FileWatcherPath::ShownFile(*document)).absoluteFilePath());
    const bool writtenShown = QString::fromStdString(watcher.GetFile(watcher.GetCurrentIndex()))
                                  .compare(written, Qt::CaseInsensitive) == 0;
    // Say a.png was opened and saved as b.png: once the strip selects b.png, that is the file to
    // delete; while it still stands on a.png, it is the original.
    const QFileInfo info(writtenShown ? written : document->GetOriginalFileName());
    // A file that is already gone needs no question, and the bar moves on as after a deletion.
    if (info.exists() && !FileTrash::AskAndMove(this, info))
        return;
    FileTrash::ForgetLastSession();
    // More than one listed file means there is another to go to. The empty source keeps this
    // automatic step out of the statistics.
    if (m_impl->watcher->GetFilesCount() > 1)
        NextImageImpl(name, std::string());
    else
        emit folderEmpty();
}

// Does nothing without a source, a document or a statistics handler, so callers need not check for
// them.
void FileWatcherWidget::SendStatistics(const std::string& name, const std::string& source)
{
    if (source.empty())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
        statistics->TrackEventString(name, {{Statistics::KEY_SOURCE, source}});
}

}  // namespace Tirvane
}  // namespace Zelbor
