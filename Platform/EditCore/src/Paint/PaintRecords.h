#pragma once

#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/CropInfo.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace DovizIded {

// The records the painter's steps carry: the area a run painted and the record of a selection.
class PaintRecords
{
public:
    // The rectangle as a crop record (the empty record for an empty rectangle).
    static Proc::CropInfo ToCrop(const cv::Rect& rect);
    // The record of a selection the painter made (MaskOps::SelectionRecord; with box, the box of its marks
    // already known), naming the painter and its blender's settings with the mask type.
    static MaskInfo::MaskInfoEx RecordFor(const SP<ISettingsPainter>& painter,
                                          const SP<Proc::IDataVideo>& mask, int maskType,
                                          const cv::Rect* box = nullptr);
};

}  // namespace DovizIded
}  // namespace Zelbor
