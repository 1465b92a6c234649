/*
 * Keeps one face detection result and one tip in globals shared by all face items, so that the
 * same picture need not be searched again. SearchFaces fills the cache by running the detection
 * effect on the current frame, and SetFaces fills it from a stored face package. Each instance
 * registers with its document for drawer events and invalidates the cache on frames that make the
 * known faces stale. Invalidation ends in OnCacheReset, where a derived class drops what it copied
 * from the cache.
 */
#include <TirvaneRetouch/Settings/FacesCache.h>

#include <TirvanePluginsInt/IScene.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/FaceDetectionSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <Neural/DownloadableResourse.h>
#include <PathHelper/ResourcePaths.h>

#include <QFileInfo>
#include <QGraphicsView>

#include <glog/logging.h>

#include <boost/exception/diagnostic_information.hpp>

#include <exception>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

FacesCache::Cache g_facesCache;
// The pointer becomes null by itself when Qt destroys the tip along with its view, so it is tested
// before each use.
QPointer<DropDownTip> g_facesTip;

}  // namespace

FacesCache::Cache::Cache()
    : m_effect(new DovizIded::FaceDetectionSettings(Proc::SettingsEffectFaceDetection(std::string())))
{
}

Proc::SettingsEffectFaceDetection& FacesCache::Cache::GetFaceSettings()
{
    return dynamic_cast<Proc::SettingsEffectFaceDetection&>(m_effect->GetEffectSettingsRef());
}

const Proc::SettingsEffectFaceDetection& FacesCache::Cache::GetFaceSettings() const
{
    return dynamic_cast<const Proc::SettingsEffectFaceDetection&>(
        static_cast<const DovizIded::IEffectSettings&>(*m_effect).GetEffectSettingsRef());
}

// Stores a clone, so later changes to the caller's effect do not reach the cache.
void FacesCache::Cache::SetSettings(const DovizIded::IEffectSettings::ConstPtr& settings)
{
    m_effect = settings->Clone();
    m_valid = true;
}

// Replaces only the face list and keeps the effect's other parameters. A package without entries
// still leaves the cache valid, meaning that no faces are known to exist.
void FacesCache::Cache::SetFaces(const DovizIded::SettingsEffectFacePackage& package)
{
    Proc::SettingsEffectFaceDetection& faces = GetFaceSettings();
    faces.Faces.clear();
    for (const DovizIded::SettingsEffectFacePackage::Entry& entry : package.Entries)
        faces.Faces.push_back(entry.Face);
    m_valid = true;
}

// The effect object itself stays, so GetFaceSettings keeps working on an invalid cache.
void FacesCache::Cache::Invalidate()
{
    GetFaceSettings().Faces.clear();
    m_valid = false;
}

// Empty is not the same as invalid: after a search that found nothing the cache is empty yet
// valid.
bool FacesCache::Cache::IsEmpty() const
{
    return GetFaceSettings().Faces.empty();
}

// Work with one of these tools makes the cached faces unusable; HandleFrameInternal checks the
// latest step against this set.
const std::set<DovizIded::IToolsId::Value>& FacesCache::NonCachableToolIds()
{
    using Tool = DovizIded::IToolsId;
    static const std::set<Tool::Value> ids = {Tool::Effects,         Tool::Rotate, Tool::Crop,
                                              Tool::CopyPaste,       Tool::Resize, Tool::ObjectRemove,
                                              Tool::BackgroundRemove};
    return ids;
}

FacesCache::FacesCache() = default;

// The document is held weakly, so one that has already gone needs no unregistering.
FacesCache::~FacesCache()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_registered.lock())
        document->UnregisterDrawerEventHandler(this);
}

FacesCache::Cache& FacesCache::GetCache()
{
    return g_facesCache;
}

const std::string& FacesCache::GetLibraryName()
{
    static const std::string name =
        Proc::DownloadableResourse::GetResourceName(Proc::DownloadableResourse::FaceDetectionDLib);
    return name;
}

bool FacesCache::LibraryIsValid(const std::string& path)
{
    // A folder or an empty file under the model's name is no model.
    const QFileInfo file(QString::fromStdString(path));
    return !path.empty() && file.isFile() && file.size() > 0;
}

void FacesCache::HideTip()
{
    if (g_facesTip)
        g_facesTip->Hide();
}

void FacesCache::Cleanup()
{
    delete g_facesTip.data();
    g_facesTip.clear();
}

// Runs the detection on the current frame and caches its result. Exceptions are logged and turned
// into false, so callers need only check the return value.
bool FacesCache::SearchFaces(const std::string& path) const
{
    Cache& cache = GetCache();
    try {
        cache.GetFaceSettings().Parameter = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        const SP<Proc::IDataVideo> current = drawer->GetCurrentFrame();
        std::vector<SP<Proc::IDataVideo>> frames{current};
        DovizIded::SettingsCore settings;
        settings.GetEffectsSettings().SetEffects({cache.GetEffect()});
        drawer->ProcessFrames(frames, settings, false);
        // The document replaces each frame of the list by its result; a run that fails is reported through
        // the document's error event and leaves the list as it was.
        if (!current || frames.front() == current) {
            LOG(WARNING) << "Face detection with the model " << path << " failed";
            return false;
        }
        // The cache is marked valid only past the failure check, so a failed run is not taken for
        // a picture without faces.
        cache.SetSettings(settings.GetEffectsSettings().GetEffects().front());
        return true;
    } catch (...) {
        LOG(WARNING) << "Face detection with the model " << path
                     << " failed: " << boost::current_exception_diagnostic_information();
        return false;
    }
}

void FacesCache::ShowTip(const QString& context, const QString& text, DropDownTip::ShowMode mode,
                         int durationMs) const
{
    // The tip is created on first need, on the scene's first view. Without a document, scene or
    // view nothing is shown, and the next call tries again.
    if (!g_facesTip) {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        IScene* scene = document ? document->GetScene() : nullptr;
        if (scene && !scene->views().isEmpty())
            g_facesTip = new DropDownTip(scene->views().first());
    }
    if (g_facesTip)
        g_facesTip->ShowHeaderTip(context, text, mode, durationMs);
}

// Leaves the previous document before joining the new one, so events of the old picture no longer
// arrive. The cache is invalidated even when the new controller is empty, since its faces belong
// to the former picture.
void FacesCache::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    if (const std::shared_ptr<IWorkspaceController> previous = m_registered.lock())
        previous->UnregisterDrawerEventHandler(this);
    m_registered.reset();
    IWorkspaceUser::SetWorkspaceController(controller);
    if (const std::shared_ptr<IWorkspaceController> document = controller.lock()) {
        document->RegisterDrawerEventHandler(this);
        m_registered = document;
    }
    InvalidateCache();
}

void FacesCache::OnCacheReset() {}

void FacesCache::HandleToolIdChangeInternal(const DrawerEventToolIdChange& event)
{
    m_nonCachableTool =
        NonCachableToolIds().count(static_cast<DovizIded::IToolsId::Value>(event.toolId)) != 0;
}

void FacesCache::HandleFrameInternal(const DrawerEventFrame& event)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (!drawer)
        return;
    // Covers a frame whose latest step was made with a tool from the set.
    const DovizIded::IToolsId::Value latestTool =
        drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetCurrentToolID();
    // After an undo the latest step may be an ordinary one although a tool from the set was just
    // undone, so the flag from the last tool change is consulted as well.
    const bool undoOrRedo = event.kind == DovizIded::IDrawerEventHandler::FrameUndo ||
                            event.kind == DovizIded::IDrawerEventHandler::FrameRedo;
    if (NonCachableToolIds().count(latestTool) != 0 || (undoOrRedo && m_nonCachableTool) ||
        event.kind == DovizIded::IDrawerEventHandler::FrameRefresh)
        InvalidateCache();
}

// The flag is cleared too, so one tool change does not keep emptying the cache on later undo or
// redo frames. The hook comes last and finds the cache already empty.
void FacesCache::InvalidateCache()
{
    m_nonCachableTool = false;
    GetCache().Invalidate();
    OnCacheReset();
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
