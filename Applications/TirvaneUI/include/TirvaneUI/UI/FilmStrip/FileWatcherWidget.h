#pragma once

#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcherCallback.h>
#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/FilmStrip/IBandVisibleController.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QToolButton;

namespace Zelbor {
namespace Tirvane {

// Where the thumbnail band goes; 1 is the band under the editing window.
enum BandPosition : int
{
    BandPositionNone = 0,
    BandPositionBottom = 1,
};

// The film-strip control of the bottom bar: previous and next, the band's show toggle and delete. It
// follows the open document, relays the file watcher's list and position to the bus (for preloading),
// answers the workspace's browse and delete keys, and decides whether the band is shown: as stored in
// the preferences, hidden while no document is open, held by the window during the demo.
class TIRVANEUI_EXPORT FileWatcherWidget : public QWidget,
                                           public IBandVisibleController,
                                           public virtual IWorkspaceUser,
                                           public virtual IFileWatcherCallback
{
    Q_OBJECT

public:
    explicit FileWatcherWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~FileWatcherWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // Whether the band is shown, as it would be stored now.
    bool GetSaveSettingsBandVisible() const;
    // Whether the delete button is enabled (whatever its parents).
    bool IsDeleteEnabled() const;

    void SaveVisibleState(bool hold) override;
    void RestoreVisibleState() override;
    void SetVisibleState(bool visible) override;

    void SubscribeToDirectoryChanged(QObject* watcher) override;
    void SetNavigationEnabled(bool enabled) override;
    void SetDeleteEnabled(bool enabled) override;
    void SetDeleteVisible(bool visible) override;
    void NotifyFileListChanged(const std::vector<std::string>& files, int index) override;
    void NotifyFileIndexChanged(int index) override;

    // The form's buttons, for the window's tests.
    QToolButton* Button(const char* objectName) const;

signals:
    void openFileAfterError(const std::vector<std::string>& files, int position, int step);
    void openFile(const QString& path);
    void folderEmpty();
    void fileListChanged(const std::vector<std::string>& files, int index);
    void fileIndexChanged(int index);
    void showBand(bool visible, Tirvane::BandPosition pos);

public slots:
    void OnNextImageButtonClicked();
    void OnPrevImageButtonClicked();
    void OnDeleteImageButtonClicked();
    void OnNextImageArrow();
    void OnPrevImageArrow();
    void OnNextImagePage();
    void OnPrevImagePage();
    void OnDeleteImageHotkey();
    void OnDirectoryChanged();
    void OnFileSaved(const QString& path);
    // While the editing core works, the folder's changes, saves and deletes that ask the document wait
    // for the work's end (the document would answer only then, the window frozen meanwhile).
    void OnCoreDrawerLock(bool locked);
    void OnGetBandVisibleController(IBandVisibleController*& controller);

protected:
    void changeEvent(QEvent* event) override;

private:
    void NextImageImpl(const std::string& name, const std::string& source);
    void PrevImageImpl(const std::string& name, const std::string& source);
    // One step forward (1) or back (-1), with its usage event.
    void StepImpl(int direction, const std::string& name, const std::string& source);
    void DeleteImageImpl(const std::string& name, const std::string& source);
    void SendStatistics(const std::string& name, const std::string& source);
    // Presses the button for the key: animated when it can be clicked, so that the click acts only once.
    void AnimateKey(QToolButton* button);

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::BandPosition)
