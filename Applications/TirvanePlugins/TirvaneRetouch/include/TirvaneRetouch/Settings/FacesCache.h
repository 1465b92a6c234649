#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvaneUtil/UI/DropDownTip.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Effects/SettingsEffectFacePackage.h>
#include <EditCore/Tools/IToolsId.h>

#include <PictureParams/SettingsEffectFaceDetection.h>

#include <QPointer>
#include <QString>

#include <memory>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// Mix-in base of the item settings that need the faces of the photo. All of them share one detection
// result for the current image: it is made on request and dropped when a step moves or changes the faces
// (the tools in NonCachableToolIds) or another document opens. The drop-down tip through which the face
// items talk to the user is shared as well.
class TIRVANERETOUCH_EXPORT FacesCache : public DrawerEventHandlerUI, public virtual IWorkspaceUser
{
public:
    // The face-detection settings and whether their face list describes the current image.
    class TIRVANERETOUCH_EXPORT Cache
    {
    public:
        Cache();

        // The detection settings (std::bad_cast when the effect holds other settings).
        Proc::SettingsEffectFaceDetection& GetFaceSettings();
        const Proc::SettingsEffectFaceDetection& GetFaceSettings() const;
        DovizIded::IEffectSettings::Ptr GetEffect() const { return m_effect; }
        // The effect becomes a copy of the settings, which describe the current image.
        void SetSettings(const DovizIded::IEffectSettings::ConstPtr& settings);
        // The faces of the package's entries, in order, describe the current image.
        void SetFaces(const DovizIded::SettingsEffectFacePackage& package);
        void Invalidate();
        bool IsValid() const { return m_valid; }
        bool IsEmpty() const;

    private:
        bool m_valid = false;
        DovizIded::IEffectSettings::Ptr m_effect;
    };

    // Tools whose steps invalidate the faces: filters, rotate, crop, copy and paste, resize, object removal
    // and background removal.
    static const std::set<DovizIded::IToolsId::Value>& NonCachableToolIds();

    FacesCache();
    ~FacesCache() override;

    static Cache& GetCache();
    // The file name stem of the face-detection model.
    static const std::string& GetLibraryName();
    // Whether a usable model file lies at the path: a regular, non-empty file.
    static bool LibraryIsValid(const std::string& path);
    static void HideTip();
    // Deletes the tip.
    static void Cleanup();

    // Detects the faces of the open document's current image into the cache. The detection opens its model
    // from the libraries folder (where the downloaded model, path, lies). False when it fails (no document,
    // no model, an effect error); the cache then keeps its previous state.
    bool SearchFaces(const std::string& path) const;
    // Shows the text, translated in the context, in the tip above the document's view; the tip is made on
    // first use while a document is open. Without a tip and a document nothing is shown.
    void ShowTip(const QString& context, const QString& text, DropDownTip::ShowMode mode,
                 int durationMs) const;

    // Listens to the document's drawer events; a new document invalidates the faces.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

protected:
    // Called after the faces were invalidated.
    virtual void OnCacheReset();

    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleToolIdChangeInternal(const DrawerEventToolIdChange& event) override;

private:
    void InvalidateCache();

    bool m_nonCachableTool = false;
    // The document this object is registered with.
    std::weak_ptr<IWorkspaceController> m_registered;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
