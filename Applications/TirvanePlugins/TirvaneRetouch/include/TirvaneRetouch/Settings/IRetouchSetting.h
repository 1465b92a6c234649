#pragma once

#include <TirvaneRetouch/Settings/IDownloadableSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>
#include <TirvaneRetouch/UI/IControlPane.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;

namespace TirvaneRetouch {

// One retouch item (skin, lipstick, red eyes…): its brush, intensity and colours, the effects it paints into
// the document and its unapplied changes, which it applies or resets.
class TIRVANERETOUCH_EXPORT IRetouchSetting : public QObject,
                                              public virtual IWorkspaceUser,
                                              public virtual IRefCountable,
                                              public virtual IDownloadableSetting
{
    Q_OBJECT

public:
    // The painter of an automatically applied retouch carries this marker.
    static const std::string AUTO;

    // Bits of GetAdjustersType.
    enum AdjustersBits : int
    {
        NoAdjusters = 0,
        ColorAdjusters = 1,      // the colour controls are shown
        IntensityAdjusters = 2,  // the intensity control is shown
    };
    using Adjusters = int;

    // Codes of OnStateUpdate.
    enum Event : int
    {
        FrameLeftItem = 0,      // the current frame no longer belongs to the open item
        ReopenedElsewhere = 1,  // the item was reopened from a frame that is not its own unapplied frame
        ChangesEmptied = 2,     // the open item's changes were emptied in the document
    };

    struct ToolTipSetting
    {
        using StringGetter = std::function<QString()>;
        StringGetter getter;  // the item's description; empty for none
        bool hasAnimation = false;
        std::string statisticsName;
    };

    // What an item setting is made from (the item table fills one per item).
    struct Initializer
    {
        struct IntensitySetting
        {
            int defaultValue = 50;  // slider position 1..100
            int minPercent = 0;     // effect strength at position 1
            int maxPercent = 100;   // effect strength at position 100
            bool withButton = false;
        };

        explicit Initializer(const std::string& itemName) : name(itemName) {}

        const std::string& name;
        int size = 0;
        int softness = 0;
        bool showSoftness = false;
        IntensitySetting intensity;
        Proc::Color color;
        Proc::Color customColor;
        std::vector<Proc::Color> defaultColors;
        std::vector<std::reference_wrapper<const std::string>> paintModes;
        Adjusters adjusters = NoAdjusters;
        ToolTipSetting toolTip;
    };

    virtual void Initialize(std::shared_ptr<IPaintTool> paintTool) = 0;
    virtual QPointer<IControlPane> GetControlPane() const = 0;
    virtual const ToolTipSetting& GetToolTip() const = 0;
    virtual std::string GetName() const = 0;
    virtual Adjusters GetAdjustersType() const = 0;
    virtual int GetSize() const = 0;
    virtual void SetSize(int size) = 0;
    virtual bool GetShowSize() const = 0;
    virtual int GetSoftness() const = 0;
    virtual void SetSoftness(int softness) = 0;
    virtual bool GetShowSoftness() const = 0;
    virtual int GetIntensity() const = 0;
    virtual void SetIntensity(int intensity) = 0;
    virtual std::pair<int, int> GetIntensityDisplayRange() const = 0;
    virtual void IntensityChangeEnd() = 0;
    virtual void SetupFromEffectSettings(const DovizIded::EffectsSettings& settings) = 0;
    virtual bool IntensityWithButton() const = 0;
    virtual Proc::Color GetColor() const = 0;
    virtual void SetColor(const Proc::Color& color) = 0;
    virtual Proc::Color GetDefaultCustomColor() const = 0;
    virtual Proc::Color GetCustomColor() const = 0;
    virtual void SetCustomColor(const Proc::Color& color) = 0;
    virtual const std::vector<Proc::Color>& GetDefaultColors() const = 0;
    virtual void TrackOpened() = 0;
    virtual void ApplyChanges() = 0;
    virtual void ResetChanges() = 0;
    virtual bool HasChanges() const = 0;
    virtual void OnStateUpdate(Event event) = 0;

signals:
    // The enabled state or the intensity changed: the settings page refreshes them.
    void retouchUpdated();
};

using RetouchSettingPtr = SP<IRetouchSetting>;

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
