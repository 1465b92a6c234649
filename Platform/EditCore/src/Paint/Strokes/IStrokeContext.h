#pragma once

#include <MediaCore/Frames/IDataVideo.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace DovizIded {

class SettingsBrush;
struct StrokeRun;

// What a stroke strategy works on: the open run, the brush, and the parts of the painter it needs.
class IStrokeContext
{
public:
    virtual ~IStrokeContext() = default;

    virtual StrokeRun& Run() = 0;
    virtual const SettingsBrush& Brush() const = 0;
    // The run's selection, made the run's own to change.
    virtual cv::Mat WritableSelection() = 0;
    // The run's effects over the base image; erasing, the image before the run's package.
    virtual const Proc::IDataVideo& EffectResult(bool erase) = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
