#pragma once

#include <MediaCore/Effects/TimeToProgress.h>
#include <MediaCore/Frames/IData.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/SP.h>

#include <vector>

namespace Zelbor {
namespace Proc {

class Settings;

// An image effect of the processing runtime. It is created with default settings, takes settings of
// its own class, and processes data any number of times; one thread uses an effect at a time. It
// reports progress through its controller (a stub until one is given) over its time mapping.
class MEDIACORE_EXPORT IEffect : public virtual IRefCountable
{
public:
    IEffect();
    ~IEffect() override;

    virtual Core::Property GetSettings() const = 0;
    virtual void SetSettings(const Core::Property& settings) = 0;
    virtual void Reset() = 0;
    virtual SP<IData> ProcessData(const std::vector<SP<IData>>& data) = 0;
    virtual Core::Property GetStatistic() const = 0;
    // Settings of another class throw std::bad_cast.
    virtual void SetSettings(const Settings& settings) = 0;
    virtual const Settings& GetSettingsBase() const = 0;

    virtual void SetProgressController(const SP<Core::IProgressController>& controller);
    virtual TimeToProgress& GetProgress();
    virtual const TimeToProgress& GetProgress() const;
    virtual void SetProgress(const TimeToProgress& progress);

    const SP<Core::IProgressController>& GetProgressController() const { return m_progressController; }

private:
    TimeToProgress m_progress;
    SP<Core::IProgressController> m_progressController;
};

}  // namespace Proc
}  // namespace Zelbor
