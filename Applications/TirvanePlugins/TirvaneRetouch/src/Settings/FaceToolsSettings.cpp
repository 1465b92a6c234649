/*
 * Runs a face retouch item from its activation through face detection to painting on the chosen
 * face. SettingsProviderImpl prepares the painter and calls DetectFaces, which takes faces from
 * the shared cache or goes through two timers to RunDetection. OnStatusChanged records each stage,
 * which decides the tip shown and whether the item is available. SetActiveFace then adapts the
 * effects to one face, while SetupFromEffectSettings recovers faces and choice from a stored step.
 * The index m_activeFace is -1 when no face is chosen, and the intensity slider reads it by
 * reference.
 */
#include <TirvaneRetouch/Settings/FaceToolsSettings.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePresetsUtil/Settings/SliderSetting.h>
#include <TirvaneUtil/DownloadingUtil/DownloadFailureText.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/SettingsEffectFacePackage.h>
#include <EditCore/Painters/SettingsPainterFace.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QTimer>

#include <boost/exception/all.hpp>

#include <stdexcept>
#include <typeinfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

const QString FACE_TIP_CONTEXT = QStringLiteral("Zelbor::Tirvane::TirvaneRetouch::DropDownTip");
const int FACE_DETECTION_DELAY_MS = 100;
const std::string FACE_STRENGTH = "Strength";

// The face package among the effects, or null.
const DovizIded::SettingsEffectFacePackage* FindFacePackage(const DovizIded::EffectsSettings& settings)
{
    const DovizIded::IEffectSettings::Ptr found = DovizIded::IEffectSettings::Find(
        settings.GetEffects(), DovizIded::SettingsEffectFacePackage::CLASS_ID);
    if (!found)
        return nullptr;
    return dynamic_cast<const DovizIded::SettingsEffectFacePackage*>(
        &static_cast<const DovizIded::IEffectSettings&>(*found).GetEffectSettingsRef());
}

// The face items' slider: 0..100 onto the "Strength" of the item's effect for the chosen face.
class FaceSliderSetting : public TirvanePresets::SliderSetting
{
public:
    // The active face is held by reference, so the slider follows later choices without being
    // told, but must not outlive the setting that owns the index. An effect and parameter pair
    // that MethodExists rejects ends in std::invalid_argument.
    FaceSliderSetting(int& activeFace, const std::string& itemName, int defaultValue,
                      const DovizIded::IEffectSettings::Ptr& effect, const std::string& parameter,
                      std::pair<double, double> range)
        : SliderSetting(false), m_activeFace(activeFace), m_itemName(itemName), m_defaultValue(defaultValue)
    {
        const std::string id = effect ? effect->GetClassId() : std::string();
        if (!InvokeEffectHelper::MethodExists(parameter, id))
            BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument(
                "Slider Setting(effectID: " + id + ", parameter: " + parameter + ") is not valid!")));
        m_begin = 0.0;
        m_end = 100.0;
        m_subSettings.push_back({id, parameter, range.first, range.second});
        m_value = defaultValue;
    }

    // The copy refers to the same active face index as the original, so it too depends on the
    // lifetime of the owning setting.
    std::unique_ptr<TirvanePresets::IIntensitySetting> Clone() const override
    {
        return std::make_unique<FaceSliderSetting>(*this);
    }

    // Settings that are not this item's unapplied work put the slider back to its default and
    // return false. Otherwise the strength is read from the face package if there is one, or else
    // from the plain effect.
    bool LoadValue(const DovizIded::EffectsSettings& settings) override
    {
        if (!RetouchSetting::IsNonApplyRetouchSettings(m_itemName, settings)) {
            m_value = m_defaultValue;
            return false;
        }
        const DovizIded::SettingsEffectFacePackage* package = FindFacePackage(settings);
        // The item paints its own effect, adapted to the chosen face: its strength is the slider's.
        if (!package)
            return SliderSetting::LoadValue(settings);
        // The user's choice goes before the package's own. With m_activeFace at -1 and ActiveIndex
        // at 2, entry 2 is read; with m_activeFace at 0, entry 0 is.
        const int index = m_activeFace >= 0 ? m_activeFace : package->ActiveIndex;
        // An entry the package does not have tells nothing.
        if (index < 0 || index >= static_cast<int>(package->Entries.size()) ||
            !package->Entries[index].Effect)
            return false;
        return SliderSetting::LoadValue(
            DovizIded::IEffectSettings::ConstList{package->Entries[index].Effect});
    }

private:
    int& m_activeFace;
    std::string m_itemName;
    int m_defaultValue;
};

}  // namespace

FaceToolsSettings::FaceToolsSettings(Initializer&& initializer,
                                     const std::vector<DovizIded::IEffectSettings::Ptr>& effects,
                                     FaceEffectsBuilder faceEffectsBuilder)
    : EffectSetting(std::move(initializer), effects), m_faceEffectsBuilder(std::move(faceEffectsBuilder))
{
    // The default is taken from the slider being replaced, so it has to be read before the
    // replacement happens, as it is here among the arguments.
    ReplaceIntensitySetting(std::make_unique<FaceSliderSetting>(
        m_activeFace, m_name, GetIntensitySetting().Value(), m_effects.empty() ? nullptr : m_effects.front(),
        FACE_STRENGTH, std::make_pair(0.0, 1.0)));
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                            "2initDrawingTool(IRetouchSetting*)", false);
}

FaceToolsSettings::~FaceToolsSettings() = default;

// Connects only the first button with the first paint mode, and does nothing if either is absent.
// The callback keeps its own copy of the mode but a bare pointer to this setting, so it must not
// run after the setting is destroyed.
void FaceToolsSettings::Initialize(std::shared_ptr<IPaintTool> paintTool)
{
    if (m_paintModes.empty() || !m_controlPane)
        return;
    const std::vector<QPointer<QAbstractButton>> buttons = m_controlPane->GetButtons();
    if (buttons.empty())
        return;
    const std::string& mode = m_paintModes.front();
    paintTool->AddControlWithPainterSettingsToGroup(
        buttons.front(), mode, [this, mode](const SP<DovizIded::ISettingsPainter>& painter) {
            SettingsProviderImpl(painter, mode);
        });
}

void FaceToolsSettings::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                             const std::string& mode)
{
    // Ready has to come first: it is the one status that leaves Inactive, and without it the
    // results of DetectFaces below would be ignored.
    OnStatusChanged(Ready);
    emit initDrawingTool(this);
    RetouchSetting::SettingsProviderImpl(painter, mode);
    auto& face = dynamic_cast<DovizIded::SettingsPainterFace&>(*painter);
    face.SetPackageName(GetPackageName());
    face.SetItemName(m_name);
    face.SetApply(true);
    // The painter gets a clone, so later adaptation of m_effects to another face does not alter
    // the effect it already holds.
    face.SetEffect(m_effects.empty() ? DovizIded::IEffectSettings::Ptr() : m_effects.front()->Clone());
    UpdateIntensity();
    DetectFaces();
}

// A valid cache answers at once, even when it holds no faces. Otherwise the work is put off, so
// the activation that called this finishes first.
void FaceToolsSettings::DetectFaces()
{
    if (GetCache().IsValid()) {
        TakeCachedFaces();
        return;
    }
    // The timers go with this setting: a setting destroyed before they fire runs nothing.
    QTimer::singleShot(FACE_DETECTION_DELAY_MS, this, [this] {
        LoggedCall("Detecting faces for a face item", [this] { ScheduledDetection(); });
    });
}

// The current choice of face is left alone here, unlike in RunDetection. Listeners to retouchReady
// find m_faces already filled.
void FaceToolsSettings::TakeCachedFaces()
{
    const std::vector<Proc::Face>& cached = GetCache().GetFaceSettings().Faces;
    OnStatusChanged(cached.empty() ? NoFaces : cached.size() == 1 ? OneFace : SeveralFaces);
    m_faces = cached;
    emit retouchReady();
}

void FaceToolsSettings::ScheduledDetection()
{
    // The cache is shared by all face items, so another one may have filled it while the timer
    // ran.
    if (GetCache().IsValid()) {
        TakeCachedFaces();
        return;
    }
    // Detection stops here without a retry of its own; SetDownloadedLibPath starts it again once a
    // usable library arrives.
    if (!LibraryIsValid(m_downloadedLibPath)) {
        OnStatusChanged(m_downloadFailed ? LibraryMissing : LibraryDownloading);
        return;
    }
    // The status is set before a second delay so that the event loop can show the waiting tip
    // before the detection occupies the thread.
    OnStatusChanged(Detecting);
    QTimer::singleShot(FACE_DETECTION_DELAY_MS, this, [this] {
        if (!LoggedCall("Detecting faces for a face item", [this] { RunDetection(); }))
            OnStatusChanged(ResourceCorrupted);
    });
}

// A failed search leaves the earlier faces and choice in place and only reports the status.
// Finding no faces counts as success and ends in NoFaces.
void FaceToolsSettings::RunDetection()
{
    if (!SearchFaces(m_downloadedLibPath)) {
        OnStatusChanged(ResourceCorrupted);
        return;
    }
    const std::vector<Proc::Face>& cached = GetCache().GetFaceSettings().Faces;
    OnStatusChanged(cached.empty() ? NoFaces : cached.size() == 1 ? OneFace : SeveralFaces);
    // The old index refers to the previous list and could point at another face or past the end of
    // the new one.
    m_activeFace = -1;
    m_faces = cached;
    emit retouchReady();
}

// Chooses the tip for the new status, records the status, shows or hides the tip and emits
// retouchUpdated. A status that sets no text hides the current tip.
void FaceToolsSettings::OnStatusChanged(Status status)
{
    // Only the item's activation leaves the inactive state: late results of a closed item show nothing.
    if (status != Ready && m_status == Inactive)
        return;
    QString text;
    DropDownTip::ShowMode mode = 0;
    int duration = 0;
    switch (status) {
        case Detecting:
            text = QStringLiteral("Please wait while faces are being detected.");
            mode = 2;
            break;
        case NoFaces:
            text = QStringLiteral("No faces has been detected on this photo. Please try another picture.");
            break;
        case OneFace:
            // The former status is still in m_status here. Going from Detecting to OneFace shows
            // the message for 2000 ms, while going from Ready to OneFace, with cached faces, shows
            // none.
            if (m_status == Detecting) {
                text = QStringLiteral("The face has been successfully found.");
                mode = 1;
                duration = 2000;
            }
            break;
        case SeveralFaces:
            text = QStringLiteral("Please choose the face you want to retouch.");
            mode = 1;
            break;
        case ResourceCorrupted:
            text = QStringLiteral(
                "Downloadable resource file corrupted. Check your internet connection, restart "
                "program and try again");
            break;
        case LibraryDownloading:
            text = QStringLiteral("Please wait while recognition library is being downloaded");
            mode = 2;
            break;
        case LibraryMissing:
            text = DownloadFailureText::FaceLibrary(QString::fromStdString(GetLibraryName()));
            break;
        default:
            break;
    }
    m_status = status;
    if (text.isEmpty())
        HideTip();
    else
        ShowTip(FACE_TIP_CONTEXT, text, mode, duration);
    emit retouchUpdated();
}

// An index outside the list is ignored, so -1 cannot be used to drop the choice. With two faces
// only 0 and 1 are accepted.
void FaceToolsSettings::SetActiveFace(int face)
{
    if (face < 0 || face >= static_cast<int>(m_faces.size()))
        return;
    m_activeFace = face;
    ApplyFaceSettings();
}

// Passes the faces and the choice to the current painter, then lets the builder adapt m_effects to
// that face. It throws std::bad_cast when there is no painter or it is not a face painter.
void FaceToolsSettings::ApplyFaceSettings()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<DovizIded::ISettingsPainter> current = drawer->GetSettingsPainter();
    if (!current)
        throw std::bad_cast();
    auto& painter = dynamic_cast<DovizIded::SettingsPainterFace&>(*current);
    painter.SetFaces(m_faces);
    painter.SetActiveFace(m_activeFace);
    drawer->SetSettingsPainter(current, nullptr);
    if (m_faceEffectsBuilder && m_activeFace >= 0 && m_activeFace < static_cast<int>(m_faces.size()))
        m_faceEffectsBuilder(m_effects, m_faces[static_cast<size_t>(m_activeFace)]);
    // The stored strength may differ from face to face, so the slider is read again after each
    // choice.
    UpdateIntensity();
    emit retouchUpdated();
}

void FaceToolsSettings::UpdateIntensity()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    GetIntensitySetting().LoadValue(document->GetTirvaneDrawer()->GetSettingsCore(-1).GetEffectsSettings());
}

// Leaving with the pointer hides the tip but keeps the status, so the next entry can show the
// choice again. Closing the picker makes the item inactive, and results that arrive later are then
// dropped.
void FaceToolsSettings::UserActionChanged(UserAction action)
{
    switch (action) {
        case PointerInside:
            if (m_faces.size() > 1)
                OnStatusChanged(SeveralFaces);
            break;
        case PointerOutside:
            if (m_status == SeveralFaces)
                HideTip();
            break;
        case PickerClosed:
            OnStatusChanged(Inactive);
            break;
    }
}

// Called by FacesCache after it empties the cache. Faces and index are dropped together, because
// an index without its list would be meaningless.
void FaceToolsSettings::OnCacheReset()
{
    m_activeFace = -1;
    m_faces.clear();
}

void FaceToolsSettings::OnStateUpdate(Event event)
{
    RetouchSetting::OnStateUpdate(event);
    if (event == ReopenedElsewhere || event == ChangesEmptied)
        UpdateIntensity();
    else if (event == FrameLeftItem)
        OnStatusChanged(Inactive);
}

// Restores the faces and the choice from a stored step, taking them from its face package or else
// deducing them from the effect. The effects are adapted before the base class loads the step, and
// activeFaceChanged goes out last and only if the index differs.
void FaceToolsSettings::SetupFromEffectSettings(const DovizIded::EffectsSettings& settings)
{
    const int previous = m_activeFace;
    if (const DovizIded::SettingsEffectFacePackage* package = FindFacePackage(settings)) {
        // This also marks the shared cache valid, so the next DetectFaces uses these faces instead
        // of searching again.
        GetCache().SetFaces(*package);
        std::vector<Proc::Face> faces;
        for (const DovizIded::SettingsEffectFacePackage::Entry& entry : package->Entries)
            faces.push_back(entry.Face);
        if (faces != m_faces)
            m_faces = std::move(faces);
        // Accepts -1 or an index into the list, and turns anything else into -1. With two faces, 1
        // stays 1 and 5 becomes -1.
        const int active = package->ActiveIndex;
        m_activeFace = active >= -1 && active < static_cast<int>(m_faces.size()) ? active : -1;
    } else {
        TakeFaceOfEffect(settings);
    }
    // Further slider moves paint the face of the step.
    if (m_faceEffectsBuilder && m_activeFace >= 0 && m_activeFace < static_cast<int>(m_faces.size()))
        m_faceEffectsBuilder(m_effects, m_faces[static_cast<size_t>(m_activeFace)]);
    RetouchSetting::SetupFromEffectSettings(settings);
    if (m_activeFace != previous)
        emit activeFaceChanged(m_activeFace);
}

// Finds the face of a step that stores only an effect, by adapting a copy to each known face and
// comparing. If no face matches, both the list and the choice stay as they were.
void FaceToolsSettings::TakeFaceOfEffect(const DovizIded::EffectsSettings& settings)
{
    if (m_effects.empty() || !m_faceEffectsBuilder)
        return;
    const DovizIded::IEffectSettings::ConstPtr stored =
        DovizIded::IEffectSettings::Find(settings.EffectsConst(), m_effects.front()->GetClassId());
    if (!stored)
        return;
    // Worked on as a copy, so cached faces enter m_faces only together with a match.
    std::vector<Proc::Face> faces = m_faces;
    if (faces.empty() && GetCache().IsValid())
        faces = GetCache().GetFaceSettings().Faces;
    // The step's face is the one whose adaptation leaves the stored effect as it is; the chosen face is
    // tried first, so faces the effect cannot tell apart keep the choice.
    std::vector<int> order;
    if (m_activeFace >= 0 && m_activeFace < static_cast<int>(faces.size()))
        order.push_back(m_activeFace);
    for (int index = 0; index < static_cast<int>(faces.size()); ++index) {
        if (index != m_activeFace)
            order.push_back(index);
    }
    // With three faces and face 1 chosen, the order is 1, 0, 2. If the stored effect fits both 1
    // and 2, face 1 wins.
    for (const int index : order) {
        std::vector<DovizIded::IEffectSettings::Ptr> adapted{stored->Clone()};
        m_faceEffectsBuilder(adapted, faces[static_cast<size_t>(index)]);
        if (adapted.size() == 1 && adapted.front() && *adapted.front() == *stored) {
            m_faces = std::move(faces);
            m_activeFace = index;
            return;
        }
    }
}

// Restarts detection only for an item that was waiting for the library; in other states the new
// path is merely stored.
void FaceToolsSettings::SetDownloadedLibPath(const std::string& path)
{
    RetouchSetting::SetDownloadedLibPath(path);
    if ((m_status == LibraryDownloading || m_status == LibraryMissing) && LibraryIsValid(path))
        DetectFaces();
}

// Only a running wait turns into the failure tip. An inactive item keeps the flag, which
// ScheduledDetection consults when it is opened.
void FaceToolsSettings::SetDownloadFailed(bool failed)
{
    RetouchSetting::SetDownloadFailed(failed);
    if (failed && m_status == LibraryDownloading)
        OnStatusChanged(LibraryMissing);
}

// An item with faces to work on is available, while one that is searching or has failed is not.
// Before any result, the answer depends on the library file.
bool FaceToolsSettings::GetIsAvailable() const
{
    switch (m_status) {
        case Detecting:
        case NoFaces:
        case ResourceCorrupted:
        case LibraryDownloading:
        case LibraryMissing:
            return false;
        case OneFace:
        case SeveralFaces:
            return true;
        case Inactive:
            // After a failed download the closed item opens all the same: its tip then names what is missing.
            return m_downloadFailed || LibraryIsValid(m_downloadedLibPath);
        default:
            return LibraryIsValid(m_downloadedLibPath);
    }
}

void FaceToolsSettings::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    RetouchSetting::SetWorkspaceController(controller);
    // This second call registers for drawer events and invalidates the cache, which in turn clears
    // this item's faces through OnCacheReset.
    FacesCache::SetWorkspaceController(controller);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
