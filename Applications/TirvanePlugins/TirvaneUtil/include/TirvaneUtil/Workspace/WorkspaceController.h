#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <ImageQt/Images/ImageUtils.h>

#include <EditCore/Document/DocumentFrameInfo.h>
#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Events/CoreEventForwarder.h>
#include <EditCore/Events/DrawerEventForwarder.h>
#include <EditCore/Settings/ImageSource.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QSize>

#include <memory>
#include <string>

class QTimer;

namespace Zelbor {
namespace Tirvane {

class DocumentWork;
class WorkspaceControllerProvider;
class WorkspaceScene;
class WorkspaceScenePropertyHelper;

// One open image document: the editing core's document with the scene that shows it, its metadata
// settings, the lists of listeners of its core, drawer and statistics events, its saving (with the
// transparency warning) and its session, saved every minute with a thumbnail.
class TIRVANEUTIL_EXPORT WorkspaceController
    : public QObject,
      public virtual IWorkspaceController,
      public virtual Core::EventHandlerList<DovizIded::IStatisticsEventHandler>,
      public DovizIded::CoreEventForwarder,
      public DovizIded::DrawerEventForwarder
{
    Q_OBJECT
    Q_INTERFACES(Zelbor::Tirvane::IWorkspaceController)

public:
    static constexpr int SESSION_INTERVAL_MS = 60000;
    // The size of the session thumbnail.
    static constexpr int PREVIEW_WIDTH = 90;
    static constexpr int PREVIEW_HEIGHT = 60;

    // The document of a file; a non-empty session reopens that session.
    static std::shared_ptr<IWorkspaceController> Create(WorkspaceControllerProvider& provider,
                                                        const ioPath& path, const std::string& sessionId);
    // A new document of a picture (dropped: ImageSourceDropped, pasted: ImageSourcePasted).
    static std::shared_ptr<IWorkspaceController> Create(WorkspaceControllerProvider& provider,
                                                        const QPixmap& pixmap, DovizIded::ImageSource source);

    WorkspaceController(DovizIded::IStatisticsEventHandler* statisticsHandler,
                        const SP<DovizIded::IDovizIded>& core);
    ~WorkspaceController() override;

    IScalableView* GetView() const override;
    IScene* GetScene() const override;
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override;
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override;
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override;
    void RegisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) override;
    void UnregisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) override;
    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override;
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override;
    QString GetFileName() const override;
    QString GetOriginalFileName() const override;
    bool HasChanged() const override;
    int SaveOverwrite() override;
    int Save(const SaveSettings& settings) override;
    bool IsSaving() const override { return m_saving; }
    void WaitForSave() override;
    void SendSaveStatistics(const SaveSettings::StatisticsSettings& statistics) override;
    void SaveSession() override;
    void SetProgressController(const SP<Core::IProgressController>& controller) override;
    void SetRenderStop(bool stop) override;
    SP<Core::IProgressController> GetProgressController() const override { return m_progress; }
    ioPath GenerateTemporaryFilePath() const override;
    SP<Proc::IDataVideo> LoadSelection(const std::string& path, bool intoDocument) override;
    void SaveSelection(const std::string& path, const SP<Proc::IDataVideo>& selection) const override;
    const Util::ImageUtils& GetImageUtils() const override;
    const Conf::FrameInfo& GetFrameInfo() const override;
    QImage GetSnapshot() const override;
    Core::Property GetFileInfo() const override;
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override;
    SP<DovizIded::IDovizIdedDebugEngine> GetDebugEngine() const override;
    DovizIded::IDovizIdedIOEngine& GetIOEngine() override;
    const DovizIded::IDovizIdedIOEngine& GetIOEngine() const override;
    const WorkspaceMetadata& GetMetadataSettings() const override;
    WorkspaceMetadata& MetadataSettings() override;
    DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() override;

    // Writes the session thumbnail (only while the last session is shown at start).
    void DoPreview() const;
    // One tick of the session timer: the session and its thumbnail, then the free-space check of the
    // temporary folder (reported once per document).
    void OnSessionTimer();
    // The file the document's session holds, as the start page names it and the restore reopens it.
    static std::string SessionFileOf(const DovizIded::IDovizIdedIOEngine& io);
    const QTimer* GetSessionTimer() const { return m_timer; }
    WorkspaceScene* GetWorkspaceScene() const { return m_scene; }

signals:
    void recentProjectsChanged();
    void renderingStarted(bool started) const;
    // A save's file is written (or failed) and the save has ended in the document.
    void saveEnded();

public slots:
    void OnLocaleChanged() const;
    // While the editing core is busy with long work (CORE_DRAWER_LOCK) the timer's session save is left
    // to the next tick: it would wait for the work with the window frozen.
    void OnCoreDrawerLock(bool locked);

private:
    static SP<DovizIded::IDovizIded> CreateImpl(WorkspaceControllerProvider& provider, ioPath path,
                                                const std::string& sessionId, const QPixmap& pixmap,
                                                DovizIded::ImageSource source);
    static std::shared_ptr<IWorkspaceController> Wrap(WorkspaceControllerProvider& provider,
                                                      const SP<DovizIded::IDovizIded>& core);
    int SaveImpl(const SaveSettings& settings, int& result);
    // The session just saved and its file, remembered for the next start while it is the last session.
    void SaveSessionAndRememberIt();
    // Writes the job's file off the interface thread, processing events until it is written, and ends
    // the job; the result is the job's.
    int RunSave(const std::shared_ptr<DovizIded::ISaveJob>& job);
    // Whether the user agrees to a white background under a transparent image (asked only when the
    // format does not keep transparency and the image has transparent pixels).
    bool AcceptWhiteBackground(const std::string& formatName);
    // The source rectangle of the scene (all of it when null) drawn into a picture of the size, on the
    // window's background, announced as rendering like a snapshot.
    QImage RenderScene(const QSize& size, const QRectF& source) const;

    Util::ImageUtils m_imageUtils;
    SP<DovizIded::IDovizIded> m_core;
    // The progress controller the document reports to, for a stop request.
    SP<Core::IProgressController> m_progress;
    WorkspaceScenePropertyHelper* m_propertyHelper;
    WorkspaceScene* m_scene;
    DovizIded::IStatisticsEventHandler* m_statisticsHandler;
    WorkspaceMetadata m_metadata;
    QTimer* m_timer;
    bool m_checkTempDir = true;
    bool m_coreBusy = false;
    // The drawer hands the frame description out by value; the last one asked for is kept here.
    mutable DovizIded::DocumentFrameInfo m_frameInfo;
    // The file information of the file last saved as this document's file, read from disk after the
    // save; empty until then (the information read at opening describes the file).
    Core::Property m_savedFileInfo;
    // The thread of a save's writing; it goes before the core, whose engine its job uses.
    std::unique_ptr<DocumentWork> m_saveWork;
    bool m_saving = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
