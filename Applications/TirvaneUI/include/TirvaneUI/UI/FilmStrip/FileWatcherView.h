#pragma once

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcherCallback.h>
#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QItemSelection;
class QModelIndex;
class QListView;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class ModelFilePreview;

// The band of thumbnails of the files the file watcher lists, with previous and next buttons at its ends.
// A click on a thumbnail opens that file (at the release); dragging a thumbnail carries its file as a file
// URL to wherever it is dropped and opens nothing. The selection stays on the open document until the watcher
// reports the new position. The context menu shows a file in the file manager or moves it to the trash.
// The view talks to the rest of the window only over the bus. Its look (sizes, frame, placeholder images)
// comes from the style sheet through the properties below, read once by Setup.
class TIRVANEUI_EXPORT FileWatcherView : public QFrame, public virtual IFileWatcherCallback
{
    Q_OBJECT
    Q_PROPERTY(int PreviewHeight READ PreviewHeight WRITE SetPreviewHeight)
    Q_PROPERTY(int PreviewWidth READ PreviewWidth WRITE SetPreviewWidth)
    Q_PROPERTY(int GridHeight READ GridHeight WRITE SetGridHeight)
    Q_PROPERTY(int GridWidth READ GridWidth WRITE SetGridWidth)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QString ErrorPreviewPath READ ErrorPreviewPath WRITE SetErrorPreviewPath)
    Q_PROPERTY(QString EmptyPreviewPath READ EmptyPreviewPath WRITE SetEmptyPreviewPath)

public:
    enum Orientation
    {
        Horizontal = 0,
        Vertical = 1,
    };

    explicit FileWatcherView(QWidget* parent = nullptr);
    ~FileWatcherView() override;

    // Builds the band for the orientation; called once, right after construction.
    void Setup(Orientation orientation);
    Orientation GetOrientation() const { return m_orientation; }

    // The file watcher's announcements.
    void SubscribeToDirectoryChanged(QObject* watcher) override;
    void SetNavigationEnabled(bool enabled) override;
    void SetDeleteEnabled(bool enabled) override;
    void SetDeleteVisible(bool visible) override;
    void NotifyFileListChanged(const std::vector<std::string>& files, int index) override;
    void NotifyFileIndexChanged(int index) override;

    // Hands the list to the thumbnails and selects the watcher's current file.
    void SetupModel(const std::vector<std::string>& files, int index);
    // Runs the action with the selection handler disconnected, so that its changes open nothing.
    void SetSelectedSilent(const std::function<void()>& action);

    void OnPrevClicked();
    void OnNextClicked();
    // The context menu of the thumbnail at the position (viewport coordinates of the list).
    void ShowContextMenu(const QPoint& pos);
    // Shows the file (UTF-8 path) selected in the file manager.
    void OnExplore(const std::string& path);
    // Asks, then moves the file (UTF-8 path) to the trash; the open document moves on to the next file.
    void OnDelete(const std::string& path);

    int PreviewHeight() const { return m_previewHeight; }
    void SetPreviewHeight(int value) { m_previewHeight = value; }
    int PreviewWidth() const { return m_previewWidth; }
    void SetPreviewWidth(int value) { m_previewWidth = value; }
    int GridHeight() const { return m_gridHeight; }
    void SetGridHeight(int value) { m_gridHeight = value; }
    int GridWidth() const { return m_gridWidth; }
    void SetGridWidth(int value) { m_gridWidth = value; }
    int MarginTop() const { return m_marginTop; }
    void SetMarginTop(int value) { m_marginTop = value; }
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value) { m_borderWidth = value; }
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& value) { m_borderColor = value; }
    QString ErrorPreviewPath() const { return m_errorPreviewPath; }
    void SetErrorPreviewPath(const QString& value) { m_errorPreviewPath = value; }
    QString EmptyPreviewPath() const { return m_emptyPreviewPath; }
    void SetEmptyPreviewPath(const QString& value) { m_emptyPreviewPath = value; }

    // Who shows a file in the file manager (the folder and the file); the desktop's file manager unless
    // replaced (tests).
    using Explorer = std::function<void(const std::string& folder, const std::string& path)>;
    void SetExplorer(Explorer explorer);

    // The parts of the band, for the window's tests.
    QListView* PreviewView() const;
    ModelFilePreview* Model() const;

signals:
    void openFile(const QString& path);
    void openFileAfterError(const std::vector<std::string>& files, int position, int step);
    void getWorkspaceController(std::weak_ptr<IWorkspaceController>& controller);
    void folderEmpty();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetupToolTip();
    // Opens the file one step forward (1) or back (-1).
    void Step(int direction);
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OpenClicked(const std::string& path);
    // Drags the thumbnail's file out of the band as a file URL.
    void StartDrag(const QModelIndex& index);
    bool IsOpenDocument(const std::string& path);

    int m_previewHeight = 64;
    int m_previewWidth = 96;
    int m_gridHeight = 72;
    int m_gridWidth = 104;
    int m_marginTop = 4;
    int m_borderWidth = 2;
    QColor m_borderColor;
    QString m_errorPreviewPath;
    QString m_emptyPreviewPath;
    Orientation m_orientation = Horizontal;

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
