/*
 * Shows a folder's files as a strip of thumbnails and turns clicks, drags and menu choices into
 * signals. The watcher supplies the file list and the current index, which pass through SetupModel
 * into the preview model and the list's selection. A choice by the user goes the other way: the
 * selection change is undone at once, the file is opened later from the event loop, and the
 * highlight moves when the watcher reports a new index. Setup must run before the strip can show
 * files; until then the watcher's notifications have no effect.
 */
#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherFactory.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherStep.h>
#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcher.h>
#include <TirvaneUI/UI/FilmStrip/FileTrash.h>
#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/ShowInFolder.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <BaseRuntime/Path/ioPath.h>

#include <glog/logging.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QDrag>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {
namespace {

// Paints only the thumbnail's icon, centred in its cell, in the look of its state: selected framed,
// hovered plain, resting darkened; no text and no focus frame.
class HoverFixItemDelegate : public QStyledItemDelegate
{
public:
    // The model is borrowed, not owned: it belongs to the view, and the delegate belongs to the
    // list.
    HoverFixItemDelegate(QObject* parent, ModelFilePreview* model)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // An invalid index addresses the model as a whole; Setup stored the thumbnail size under
        // the same index and role.
        const QSize size = m_model->data(QModelIndex(), ModelFilePreview::PreviewSizeRole).toSize();
        const QRect& rect = option.rect;
        // QRect's right edge is left + width - 1, hence the + 1. A cell with left 100 and right
        // 189 is 90 wide, so an icon 64 wide starts at 100 + 45 - 32 = 113.
        const int x = rect.left() + (rect.right() - rect.left() + 1) / 2 - size.width() / 2;
        const int y = rect.top() + (rect.bottom() - rect.top() + 1) / 2 - size.height() / 2;
        QIcon::Mode mode;
        // The order decides: a selected thumbnail under the mouse is drawn as selected, not as
        // hovered.
        if (option.state & QStyle::State_Selected)
            mode = QIcon::Selected;
        else if (option.state & QStyle::State_MouseOver)
            mode = QIcon::Active;
        else if (option.state & QStyle::State_Enabled)
            mode = QIcon::Normal;
        else {
            // A disabled item matches none of the states above and gets Qt's standard painting.
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        painter->drawPixmap(x, y, icon.pixmap(size, mode, QIcon::Off));
    }

private:
    ModelFilePreview* m_model;
};

}  // namespace

class FileWatcherView::Impl
{
public:
    std::shared_ptr<IFileWatcher> watcher = FileWatcherFactory().CreateFileWatcher();
    QListView* previewView = new QListView;
    QToolButton* prevButton = new QToolButton;
    QToolButton* nextButton = new QToolButton;
    // Null until Setup creates it, which is how the notifications tell whether the strip has been
    // set up.
    ModelFilePreview* model = nullptr;
    // Kept so that SetSelectedSilent can cut exactly this connection and leave the list's own
    // listeners alone.
    QMetaObject::Connection selectionConnection;
    // Stored rather than written at the connect call, because SetSelectedSilent connects the same
    // handler again after each silent change.
    std::function<void(const QItemSelection&, const QItemSelection&)> selectionHandler;
    // A left press on a thumbnail: a click opens its file at the release, a drag carries the file out
    // (onto a collage cell, for instance) and opens nothing.
    bool pressed = false;
    QPoint pressPoint;
    // Persistent, so that it follows its row when the model changes between press and drag, and
    // turns invalid if the row is removed.
    QPersistentModelIndex pressIndex;
    // The file the press chose, opened at the release unless the press became a drag.
    std::string clickedPath;
    // The message box of a folder that cannot be shown stands over the program's window.
    Explorer explorer = [](const std::string&, const std::string& path) {
        ShowInFolder(QString::fromStdString(path), nullptr);
    };

    Impl()
    {
        previewView->setObjectName(QStringLiteral("previewView"));
        prevButton->setObjectName(QStringLiteral("prevButton"));
        nextButton->setObjectName(QStringLiteral("nextButton"));
    }
    // Runs while the view's members are destroyed, before the QWidget base deletes its children,
    // so the three pointers can still be read. Once a layout has given them a parent, Qt deletes
    // them.
    ~Impl()
    {
        // Until Setup they have no parent.
        for (QWidget* widget : {static_cast<QWidget*>(previewView), static_cast<QWidget*>(prevButton),
                                static_cast<QWidget*>(nextButton)}) {
            if (!widget->parent())
                delete widget;
        }
    }
};

FileWatcherView::FileWatcherView(QWidget* parent) : QFrame(parent), m_impl(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("fileWatcherView"));
    m_impl->watcher->AddSubscriber(*this);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace WS = Workspace::IObjectsConnectorID;
    // The leading 2 is the mark that Qt's SIGNAL macro puts before a signature. The texts must
    // match the declared signals, and a mismatch shows at run time, not when compiling.
    ObjectsConnector::registerEmitter(Int::OPEN_FILE, this, "2openFile(const QString&)");
    ObjectsConnector::registerEmitter(Int::GET_WORKSPACE_CONTROLLER, this,
                                      "2getWorkspaceController(std::weak_ptr<IWorkspaceController>&)");
    ObjectsConnector::registerEmitter(WS::FOLDER_EMPTY, this, "2folderEmpty()");
    ObjectsConnector::registerEmitter(WS::OPEN_FILE_AFTER_ERROR, this,
                                      "2openFileAfterError(const std::vector<std::string>&, int, int)");
}

FileWatcherView::~FileWatcherView()
{
    m_impl->watcher->DeleteSubscriber(*this);
    // The list and its selection model live on until the base destructor deletes the children. By
    // then m_impl is gone, and the handler would still reach for it.
    QObject::disconnect(m_impl->selectionConnection);
}

QListView* FileWatcherView::PreviewView() const
{
    return m_impl->previewView;
}

ModelFilePreview* FileWatcherView::Model() const
{
    return m_impl->model;
}

void FileWatcherView::SetExplorer(Explorer explorer)
{
    m_impl->explorer = std::move(explorer);
}

// The order matters: the style's sizes are read after polishing, the model gets its look before
// its files, and the selection handler is connected after the first selection, so that showing the
// current file does not open it.
void FileWatcherView::Setup(Orientation orientation)
{
    // The look's properties come from the style sheet, applied at polish.
    ensurePolished();
    m_orientation = orientation;
    Impl& impl = *m_impl;

    QBoxLayout* box = orientation == Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                : static_cast<QBoxLayout*>(new QVBoxLayout);
    box->setContentsMargins(0, m_marginTop, 0, 0);
    box->setSpacing(0);
    // A widget holds one layout, and setLayout refuses a second while the first is there.
    delete layout();
    setLayout(box);

    SetupToolTip();
    box->addWidget(impl.prevButton);
    box->addWidget(impl.previewView);
    box->addWidget(impl.nextButton);
    Util::RemoveMacFocusBorder(impl.previewView);

    impl.model = new ModelFilePreview(this);

    QListView* list = impl.previewView;
    list->setViewMode(QListView::IconMode);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(m_previewWidth, m_previewHeight));
    list->setGridSize(QSize(m_gridWidth, m_gridHeight));
    list->setFrameShape(QFrame::NoFrame);
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(false);
    list->setFlow(QListView::LeftToRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAttribute(Qt::WA_Hover);
    // A row of cells and the scroll bar, no more: the canvas keeps the rest.
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Across the row the list gets a fixed size; along the row it can still grow. With a grid
    // height of 90 and a scroll bar of 15, the height is 90 + 15 + 2 = 107.
    if (orientation == Horizontal)
        list->setFixedHeight(m_gridHeight + scrollBar + 2);
    else
        list->setFixedWidth(m_gridWidth + scrollBar + 2);

    // These values apply to the whole model, hence the invalid index. They are set before
    // SetupModel hands over the files, so the first thumbnails already have their size and border.
    impl.model->setData(QModelIndex(), QSize(m_previewWidth, m_previewHeight),
                        ModelFilePreview::PreviewSizeRole);
    impl.model->setData(QModelIndex(), m_borderWidth, ModelFilePreview::BorderWidthRole);
    impl.model->setData(QModelIndex(), m_borderColor, ModelFilePreview::BorderColorRole);
    impl.model->setData(QModelIndex(), m_errorPreviewPath, ModelFilePreview::ErrorPreviewRole);
    impl.model->setData(QModelIndex(), m_emptyPreviewPath, ModelFilePreview::EmptyPreviewRole);

    // setItemDelegate does not take ownership; the list is passed as the parent so that it deletes
    // the delegate.
    list->setItemDelegate(new HoverFixItemDelegate(list, impl.model));
    list->setModel(impl.model);

    // The watcher may have had its list before Setup, when the notifications were ignored, so the
    // list is fetched here.
    SetupModel(impl.watcher->GetAllFiles(), impl.watcher->GetCurrentIndex());

    connect(impl.prevButton, &QToolButton::clicked, this, &FileWatcherView::OnPrevClicked);
    connect(impl.nextButton, &QToolButton::clicked, this, &FileWatcherView::OnNextClicked);

    impl.selectionHandler = [this](const QItemSelection& selected, const QItemSelection& deselected) {
        OnSelectionChanged(selected, deselected);
    };
    // setModel gave the list a new selection model, so this connection can be made only after it.
    // Being direct, the handler runs inside the selection change and can undo it before the list
    // is painted again.
    impl.selectionConnection = connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                       impl.selectionHandler, Qt::DirectConnection);

    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view receives its mouse events at the viewport, so the filter sits there and not on
    // the list.
    list->viewport()->installEventFilter(this);
    connect(list, &QListView::customContextMenuRequested, this, &FileWatcherView::ShowContextMenu);
}

void FileWatcherView::SubscribeToDirectoryChanged(QObject*) {}

void FileWatcherView::SetNavigationEnabled(bool enabled)
{
    m_impl->prevButton->setEnabled(enabled);
    m_impl->nextButton->setEnabled(enabled);
}

// The strip has no delete button to switch. ShowContextMenu asks the watcher about the clicked
// file each time the menu opens.
void FileWatcherView::SetDeleteEnabled(bool) {}

void FileWatcherView::SetDeleteVisible(bool) {}

void FileWatcherView::NotifyFileListChanged(const std::vector<std::string>& files, int index)
{
    // Before Setup there is nothing to show: Setup reads the list itself.
    if (m_impl->model)
        SetupModel(files, index);
}

// Makes the highlight follow the watcher without opening a file: the old selection is cleared with
// the handler cut off, and the new one is set with the selection model's signals blocked.
void FileWatcherView::NotifyFileIndexChanged(int index)
{
    Impl& impl = *m_impl;
    if (!impl.model)
        return;
    QListView* list = impl.previewView;
    // During Setup there is no connection yet and the handler is still empty. SetSelectedSilent
    // would connect that empty function, and Setup would then add a second connection beside it.
    if (impl.selectionConnection)
        SetSelectedSilent([list] { list->clearSelection(); });
    QItemSelectionModel* selection = list->selectionModel();
    // The earlier state is kept and put back below, so a block set by a caller survives this
    // method.
    const bool blocked = selection->blockSignals(true);
    const QModelIndex item = impl.model->index(index, 0);
    selection->select(item, QItemSelectionModel::Select);
    list->scrollTo(item, QAbstractItemView::EnsureVisible);
    selection->blockSignals(blocked);
    // With its signals blocked, the selection model did not tell the list to repaint, so it is
    // asked for here.
    list->viewport()->update();
}

// The index parameter goes unused; the current index is read from the watcher after the model has
// taken the new list.
void FileWatcherView::SetupModel(const std::vector<std::string>& files, int)
{
    Impl& impl = *m_impl;
    if (!impl.model)
        return;
    impl.model->setData(QModelIndex(), QVariant::fromValue(files), ModelFilePreview::PathRole);
    NotifyFileIndexChanged(impl.watcher->GetCurrentIndex());
}

// Cuts only this view's handler, so the list itself still hears of the change and repaints. Calls
// must not be nested: the inner one would reconnect, and the outer one would then add a second
// connection and lose track of the first.
void FileWatcherView::SetSelectedSilent(const std::function<void()>& action)
{
    Impl& impl = *m_impl;
    QObject::disconnect(impl.selectionConnection);
    action();
    impl.selectionConnection =
        connect(impl.previewView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                impl.selectionHandler, Qt::DirectConnection);
}

// Undoes the user's change and keeps the chosen file as a request. If row 2 is shown and row 5 is
// clicked, row 5 is deselected and row 2 selected again, while the path of row 5 goes on to be
// opened. If the open fails, the highlight is therefore still on the file shown. Model rows and
// the watcher's indexes must count the same list in the same order.
void FileWatcherView::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QItemSelectionModel* selection = m_impl->previewView->selectionModel();
    // Happens, for instance, on a Ctrl click on the selected thumbnail, which deselects it in
    // single selection mode.
    if (selected.indexes().isEmpty()) {
        // The strip never shows an empty selection.
        SetSelectedSilent(
            [selection, deselected] { selection->select(deselected, QItemSelectionModel::Select); });
        return;
    }
    SetSelectedSilent([selection, selected, deselected] {
        selection->select(selected, QItemSelectionModel::Deselect);
        selection->select(deselected, QItemSelectionModel::Select);
    });
    // The file is taken now: the list may change before the open runs.
    const std::string path = m_impl->watcher->GetFile(selected.indexes().first().row());
    if (m_impl->pressed) {
        // The mouse is still down: the gesture may yet turn into a drag of the thumbnail.
        m_impl->clickedPath = path;
        return;
    }
    // Reached without a mouse press, for example from the arrow keys. The open waits for the event
    // loop, because it may change the list while the selection model is still sending its signal.
    QTimer::singleShot(0, this, [this, path] { OpenClicked(path); });
}

// Called from the mouse move in eventFilter, which has already cleared the press state. A row
// without a path starts no drag.
void FileWatcherView::StartDrag(const QModelIndex& index)
{
    Impl& impl = *m_impl;
    const QString file = impl.model->data(index, ModelFilePreview::PathRole).toString();
    if (file.isEmpty())
        return;
    auto* data = new QMimeData;
    // A local file URL is what other programs and drop targets accept as a dragged file.
    data->setUrls({QUrl::fromLocalFile(file)});
    QWidget* viewport = impl.previewView->viewport();
    auto* drag = new QDrag(viewport);
    drag->setMimeData(data);
    const QSize size = impl.model->data(QModelIndex(), ModelFilePreview::PreviewSizeRole).toSize();
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    // Without an icon or a valid size the drag still starts, just without the thumbnail under the
    // cursor.
    if (!icon.isNull() && size.isValid()) {
        const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
        drag->setPixmap(pixmap);
        // The cursor holds the picture by its middle: at (60, 40) for a pixmap of 120 by 80.
        drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
    }
    // Copy only: the file stays where it is.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // exec returns once the drag has ended. The drag object owns the mime data and takes it along
    // when it is deleted.
    drag->deleteLater();
}

// Announces the list and a position for the case of an error before asking for the file itself, so
// that the receiver has them when the open fails. The position is that of the file currently
// shown, not of the clicked one.
void FileWatcherView::OpenClicked(const std::string& path)
{
    if (path.empty())
        return;
    const std::vector<std::string> files = m_impl->watcher->GetAllFiles();
    const std::uint64_t count = files.size();
    // Guards the modulo below against a division by zero; the file is still opened when the list
    // has become empty.
    if (count > 0) {
        // The unsigned modulo brings the index into 0 to count - 1. With 5 files, index 2 stays 2
        // and 5 becomes 0; -1 turns into 18446744073709551615, which also gives 0.
        const std::uint64_t current = static_cast<std::uint64_t>(m_impl->watcher->GetCurrentIndex());
        emit openFileAfterError(files, static_cast<int>(current % count), 1);
    }
    emit openFile(QString::fromStdString(path));
}

void FileWatcherView::OnPrevClicked()
{
    Step(-1);
}

void FileWatcherView::OnNextClicked()
{
    Step(1);
}

void FileWatcherView::Step(int direction)
{
    // An empty result means there is no file to step to, and nothing is sent. Otherwise the
    // fallback goes out before the open, as in OpenClicked.
    if (const std::optional<FileWatcherStep> step = FileWatcherStep::From(*m_impl->watcher, direction)) {
        emit openFileAfterError(step->files, step->fallback, step->step);
        emit openFile(QString::fromStdString(step->path));
    }
}

void FileWatcherView::ShowContextMenu(const QPoint& pos)
{
    Impl& impl = *m_impl;
    // The position comes in the viewport's coordinates, as indexAt expects. A click beside the
    // thumbnails finds no row and opens no menu.
    const QModelIndex index = impl.previewView->indexAt(pos);
    if (!index.isValid())
        return;
    QMenu menu(this);
    QAction* explore = menu.addAction(tr("Explore"));
    QAction* remove = menu.addAction(tr("Delete"));
    const QString file = impl.model->data(index, ModelFilePreview::PathRole).toString();
    // The actions capture the path and not the row, since the list may change while the menu is
    // open.
    const std::string path = file.toStdString();
    connect(explore, &QAction::triggered, this, [this, path] { OnExplore(path); });
    // Queued, so that the question and the deletion run from the event loop and not inside the
    // menu's handling of the click.
    connect(
        remove, &QAction::triggered, this, [this, path] { OnDelete(path); }, Qt::QueuedConnection);
    // Asked for the file under the cursor, which need not be the one that is open.
    remove->setVisible(impl.watcher->IsDeleteVisible(file));
    remove->setEnabled(impl.watcher->IsDeleteEnabled(file));
    menu.exec(QCursor::pos());
}

void FileWatcherView::OnExplore(const std::string& path)
{
    // For /pics/a.png the explorer gets the folder /pics and the full path of the file.
    m_impl->explorer(ioPath(path).parent_path().utf8string(), path);
}

// The signal carries a reference that a directly connected receiver fills before emit returns.
// With no receiver or no document the pointer stays empty and the answer is false. The paths are
// compared exactly, letter case included.
bool FileWatcherView::IsOpenDocument(const std::string& path)
{
    std::weak_ptr<IWorkspaceController> weak;
    emit getWorkspaceController(weak);
    const std::shared_ptr<IWorkspaceController> document = weak.lock();
    return document && document->GetFileName().toStdString() == path;
}

void FileWatcherView::OnDelete(const std::string& path)
{
    // Settled before the file is moved, so that the steps below go by the document that was open
    // when Delete was chosen.
    const bool openDocument = IsOpenDocument(path);
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) {
        // Gone already: nothing to ask or delete; the watcher lists the folder again.
        m_impl->watcher->ProcessDirectoryChanged(true);
        return;
    }
    // If some other file was deleted, the open document stays and there is nothing to step away
    // from.
    if (!FileTrash::AskAndMove(this, info) || !openDocument)
        return;
    // With two files listed, the deleted one included, the strip steps to the other; with one, no
    // file is left to show and folderEmpty is sent.
    FileTrash::ForgetLastSession();
    // The list still holds the deleted file until the watcher sees it go.
    if (m_impl->watcher->GetFilesCount() > 1)
        OnNextClicked();
    else
        emit folderEmpty();
}

// Tells a click from a drag. The filter sees each event before the list does: the press sets the
// state, the list then selects and OnSelectionChanged stores the path, and the release opens it
// unless a drag has cleared it. Returning true keeps an event from the list.
bool FileWatcherView::eventFilter(QObject* watched, QEvent* event)
{
    Impl& impl = *m_impl;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Other buttons must not select, as a selection opens a file. The context menu still
            // works because it arrives as an event of its own.
            if (mouse->button() != Qt::LeftButton)
                return true;
            // Must be set before the list gets the press, since OnSelectionChanged reads it to
            // decide whether to wait for the release.
            impl.pressed = true;
            impl.pressPoint = mouse->pos();
            impl.pressIndex = impl.previewView->indexAt(mouse->pos());
            impl.clickedPath.clear();
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!impl.pressed || !(mouse->buttons() & Qt::LeftButton))
                break;
            // While the button is down the list selects nothing more; far enough, the thumbnail is dragged.
            if (impl.pressIndex.isValid() &&
                (mouse->pos() - impl.pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
                // Copied before the state is cleared. The state is cleared before StartDrag, which
                // returns only after the drop, so the gesture can no longer end as a click. With a
                // start distance of 10, a move by 6 and 5 pixels counts as 11 and starts the drag.
                const QModelIndex index = impl.pressIndex;
                impl.pressed = false;
                impl.pressIndex = QPersistentModelIndex();
                impl.clickedPath.clear();
                StartDrag(index);
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !impl.pressed)
                break;
            impl.pressed = false;
            impl.pressIndex = QPersistentModelIndex();
            const std::string path = std::move(impl.clickedPath);
            // A moved-from string has no guaranteed content, so it is emptied explicitly.
            impl.clickedPath.clear();
            // The path is empty when the press changed no selection, as on the thumbnail already
            // shown. The open is posted because the list has yet to handle this release.
            if (!path.empty())
                QTimer::singleShot(0, this, [this, path] { OpenClicked(path); });
            break;
        }
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

void FileWatcherView::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Qt sends this event when a translator is installed or removed; texts set from code have to
    // be fetched again.
    if (event->type() == QEvent::LanguageChange)
        SetupToolTip();
}

void FileWatcherView::SetupToolTip()
{
    m_impl->prevButton->setToolTip(tr("prevImage"));
    m_impl->nextButton->setToolTip(tr("nextImage"));
}

}  // namespace Tirvane
}  // namespace Zelbor
