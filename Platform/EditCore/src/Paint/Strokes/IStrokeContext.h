#pragma once

#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <opencv2/core.hpp>

#include <string>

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
    // Finds the object from the marks of the run's selection mask (StrokeRaster::FindObject) on the run's
    // base image. The context may search a reduced copy first and follow with the full search later.
    virtual void FindObject(cv::Mat& mask) = 0;
    // The run's effects over the base image; erasing, the image before the run's package.
    virtual const Proc::IDataVideo& EffectResult(bool erase) = 0;
    // The latest step of the named package in the current image (a copy of its settings) and the image
    // the package began on (its basic frame); false, and both left as they are, when the current image
    // holds no such package.
    virtual bool LatestPackage(const std::string& name, SP<EffectsSettings>& latest,
                               SP<Proc::IDataVideo>& basic)
    {
        (void)name;
        (void)latest;
        (void)basic;
        return false;
    }
    // As LatestPackage, only when the current step is of the named package or a selection step that kept
    // it: its settings and its basic frame.
    virtual bool CurrentPackage(const std::string& name, SP<EffectsSettings>& latest,
                                SP<Proc::IDataVideo>& basic)
    {
        (void)name;
        (void)latest;
        (void)basic;
        return false;
    }
    // The index of the current step.
    virtual int CurrentStep() const { return -1; }
    // The effects of the current step (a copy).
    virtual EffectsSettings CurrentEffects() const { return EffectsSettings(); }
};

}  // namespace DovizIded
}  // namespace Zelbor
