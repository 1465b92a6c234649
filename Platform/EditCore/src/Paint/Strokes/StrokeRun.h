#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <opencv2/core.hpp>

#include "Paint/PreviewScale.h"

#include <memory>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// An open painter run: from PaintStart (or the first PaintEffect) to PaintStop or a cancel.
struct StrokeRun
{
    SP<ISettingsPainter> painter;
    // What the painter's strokes do, chosen when the run opens.
    std::unique_ptr<IStrokeStrategy> stroke;
    // Started at (MAX_POS, MAX_POS).
    bool pointless = false;
    // The image when the run began.
    SP<Proc::IDataVideo> base;
    // The selection as the run leaves it; shared with the history until the run first changes it.
    SP<Proc::IDataVideo> selection;
    bool selectionOwned = false;
    bool selectionChanged = false;
    MaskInfo::MaskInfoEx selectionRecord;
    // Clone stamp and effect brushes: the image being painted, and the area painted (effect brushes).
    SP<Proc::IDataVideo> canvas;
    cv::Mat painted;
    // Effect brushes: the run's effects over the base image.
    SP<Proc::IDataVideo> effectResult;
    std::vector<cv::Point> points;
    cv::Point last;
    cv::Rect area;
    SP<EffectsSettings> effects;
    bool exact = false;
    bool previewSent = false;
    // The size previews of the whole picture render at (empty: the image's full size), and the scaled
    // copies they share.
    cv::Size previewSize;
    std::shared_ptr<PreviewScale> previewScale;
};

}  // namespace DovizIded
}  // namespace Zelbor
