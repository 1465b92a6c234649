#pragma once

#include <EditCore/Blender/IBlenderSettingsSetter.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Statistics/StatisticSettings.h>
#include <EditCore/Tools/IToolsId.h>

#include <FormatInfo/Serialization/ISerializableBase.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// What the strokes of a paint mode mean to the drawer: the painter classes of the tools implement it,
// and the drawer chooses what a stroke does by the class id. The tool part (IToolsId) is the tool the
// painting belongs to.
//
// Painters are values once handed to the drawer: whoever wants other settings clones the painter,
// changes the clone and hands the clone over.
class EDITCORE_EXPORT ISettingsPainter : public virtual IRefCountable,
                                         public virtual RudidUtil::ISerializableBase,
                                         public virtual IToolsId
{
public:
    using Ptr = SP<ISettingsPainter>;
    using ConstPtr = SP<const ISettingsPainter>;

    ~ISettingsPainter() override;

    // A new painter of the same class with the same state, holding one reference.
    virtual Ptr Clone() const = 0;
    virtual const std::string& GetDrawingToolName() const = 0;
    virtual const StatisticSettings& GetStatisticSettings() const = 0;
    // The blender set-up of painters whose selection is blended; null for the others.
    virtual const Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() const = 0;
    virtual Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() = 0;
    virtual void SetDrawingToolName(const std::string& name) = 0;
    virtual void SetStatisticSettings(const StatisticSettings& settings) = 0;

    // Compares with a painter of the same class (std::bad_cast for a painter of another class): every
    // part of the state, effect settings by value, shared core objects by identity.
    virtual bool IsEqualTo(const ISettingsPainter& other) const = 0;

    // Painters of two classes are unequal (no cast is tried); otherwise IsEqualTo.
    bool operator==(const ISettingsPainter& other) const;
    bool operator!=(const ISettingsPainter& other) const { return !(*this == other); }
};

}  // namespace DovizIded
}  // namespace Zelbor
