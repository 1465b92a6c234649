#pragma once

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// The brush the painter's strokes use, and the values of the selection mask (BrushConstants).
class EDITCORE_EXPORT IDovizIdedBrush : public virtual IRefCountable, public BrushConstants
{
public:
    // The brush of the next strokes: a document starts with the default brush and never hands out null.
    virtual SP<const SettingsBrush> GetBrush() const = 0;
    // Takes a copy of brush; null keeps the current brush.
    virtual void SetBrush(const SP<const SettingsBrush>& brush) = 0;

    ~IDovizIdedBrush() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
