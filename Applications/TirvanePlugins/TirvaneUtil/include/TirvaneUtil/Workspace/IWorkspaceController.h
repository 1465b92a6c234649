#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/WorkspaceControllerFileNames.h>

#include <EditCore/Document/IDovizIdedDebugEngine.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/SP.h>

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Util {
class ImageUtils;
}  // namespace Util

namespace Tirvane {

class IScalableView;
class IScene;
class WorkspaceMetadata;

// One open image document as every window, panel, drawing tool and plug-in sees it. Exactly one document
// is current at a time; its owner holds it by std::shared_ptr and everybody else by std::weak_ptr, locked
// for the length of one use.
class TIRVANEUTIL_EXPORT IWorkspaceController : public WorkspaceControllerFileNames
{
public:
    // What Save writes and what its statistics report.
    struct TIRVANEUTIL_EXPORT SaveSettings
    {
        struct TIRVANEUTIL_EXPORT StatisticsSettings
        {
            // The save result (SAVE_* below).
            int result = 0;
            // The save was started from the save window.
            bool fromSaveWindow = false;
            // The target format's text and extension; Save fills them.
            std::string format;
            std::string extension;
            // The size of the written file in bytes; 0 when unknown.
            std::uint64_t fileSize = 0;
        };

        // The file to write; its extension chooses the format.
        QString path;
        StatisticsSettings statistics;
    };

    // Save results.
    static constexpr int SAVE_WRITTEN = 0;
    static constexpr int SAVE_REFUSED_TRANSPARENCY = 1;
    static constexpr int SAVE_CORE_FAILURE = 2;
    static constexpr int SAVE_NOT_WRITABLE_IN_PLACE = 3;

    // The view that shows the document's scene, or null when no scalable view shows it.
    virtual IScalableView* GetView() const = 0;
    virtual IScene* GetScene() const = 0;
    // The editing core's facets; empty when there is no core.
    virtual SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const = 0;
    virtual SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const = 0;
    virtual SP<RudidUtil::ISerializer> GetSerializeEngine() const = 0;

    // Listeners of the document's events; they are called on the core's threads (see EventHandlerUI for
    // listeners that want the interface thread). Null is ignored, a listener is held once.
    virtual void RegisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) = 0;
    virtual void UnregisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) = 0;
    virtual void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) = 0;
    virtual void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) = 0;

    // The file the current image is known by, and the file the document was opened from.
    virtual QString GetFileName() const = 0;
    virtual QString GetOriginalFileName() const = 0;
    virtual bool HasChanged() const = 0;

    virtual int SaveOverwrite() = 0;
    // Writes the document's picture (or project). The picture is taken on the interface thread; encoding
    // and writing it run on a thread of their own while Save goes on processing the window's events, with
    // the busy cursor and the editing core counted busy (CORE_DRAWER_LOCK), until the file is written. A
    // save asked for while another writes waits for it first.
    virtual int Save(const SaveSettings& settings) = 0;
    // Whether a save is writing its file.
    virtual bool IsSaving() const { return false; }
    // Returns once no save writes a file, processing events meanwhile; at once when none does. The
    // document's saved state is settled when it returns.
    virtual void WaitForSave() {}
    virtual void SendSaveStatistics(const SaveSettings::StatisticsSettings& statistics) = 0;
    virtual void SaveSession() = 0;
    virtual void SetProgressController(const SP<Core::IProgressController>& controller) = 0;
    // Asks the render the document runs to stop (true), through the progress controller it reports to, or
    // takes that request back (false). A render that hears it ends early and adds no step; a controller
    // that cannot be stopped leaves the render to end.
    virtual void SetRenderStop(bool) {}
    // The progress controller renders report to from now on (null when none was set).
    virtual SP<Core::IProgressController> GetProgressController() const { return nullptr; }
    // A fresh path inside the document's session folder.
    virtual ioPath GenerateTemporaryFilePath() const = 0;
    virtual SP<Proc::IDataVideo> LoadSelection(const std::string& path, bool intoDocument) = 0;
    virtual void SaveSelection(const std::string& path, const SP<Proc::IDataVideo>& selection) const = 0;
    virtual const Util::ImageUtils& GetImageUtils() const = 0;
    // The description of the current frame.
    virtual const Conf::FrameInfo& GetFrameInfo() const = 0;
    // The whole scene rendered into an image.
    virtual QImage GetSnapshot() const = 0;
    // A copy of the file information of the document's metadata.
    virtual Core::Property GetFileInfo() const = 0;
    virtual DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const = 0;
    virtual SP<DovizIded::IDovizIdedDebugEngine> GetDebugEngine() const = 0;
    virtual DovizIded::IDovizIdedIOEngine& GetIOEngine() = 0;
    virtual const DovizIded::IDovizIdedIOEngine& GetIOEngine() const = 0;
    virtual const WorkspaceMetadata& GetMetadataSettings() const = 0;
    virtual WorkspaceMetadata& MetadataSettings() = 0;
    virtual DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() = 0;

    virtual ~IWorkspaceController();
};

}  // namespace Tirvane
}  // namespace Zelbor

// The document's QObject answers a meta-object cast by this name with its interface part.
Q_DECLARE_INTERFACE(Zelbor::Tirvane::IWorkspaceController, "IWorkspaceController")
