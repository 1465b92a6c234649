/*
 * Converts a painted rectangle and a selection mask into the records that history steps carry,
 * keeping no state between calls.
 */
#include "Paint/PaintRecords.h"

#include "Paint/MaskOps.h"

#include <EditCore/Blender/IBlenderSettingsSetter.h>

namespace Zelbor {
namespace DovizIded {

Proc::CropInfo PaintRecords::ToCrop(const cv::Rect& rect)
{
    // Keeps a run that painted nothing from yielding a crop with zero or negative extent.
    if (rect.empty())
        return Proc::CropInfo::Empty();
    Proc::CropInfo crop;
    crop.left = rect.x;
    // Right and bottom lie one past the last pixel: x 10 with width 5 gives left 10 and right 15.
    crop.right = rect.x + rect.width;
    crop.top = rect.y;
    crop.bottom = rect.y + rect.height;
    return crop;
}

MaskInfo::MaskInfoEx PaintRecords::RecordFor(const SP<ISettingsPainter>& painter,
                                             const SP<Proc::IDataVideo>& mask, int maskType,
                                             const cv::Rect* box)
{
    MaskInfo::MaskInfoEx record = box ? MaskOps::SelectionRecord(mask, *box) : MaskOps::SelectionRecord(mask);
    record.SetSettingsPainter(painter);
    Blender::IBlender::Initializer initializer;
    if (painter) {
        if (const Blender::IBlenderSettingsSetter* setter = painter->GetBlenderSettingsSetter())
            initializer = setter->GetBlenderInitializer();
    }
    // Set after the painter's initializer is copied in, which would otherwise overwrite it.
    initializer.SetMaskType(maskType);
    record.SetBlenderInitializer(initializer);
    return record;
}

}  // namespace DovizIded
}  // namespace Zelbor
