#pragma once

// The adjust tools' tests: a recording drawer that also answers the brush, the current frame's settings
// and records applies, without a document.

#include "RecordingDrawer.h"

#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <QSize>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

class AdjustDrawer : public RecordingDrawer
{
public:
    struct Applied
    {
        SP<DovizIded::EffectsSettings> settings;
        std::map<std::string, int> parameters;
    };

    AdjustDrawer() { brush->SetSize(20); }

    SP<const DovizIded::SettingsBrush> GetBrush() const override { return brush; }
    DovizIded::SettingsCore GetSettingsCore(int step) const override
    {
        if (step != -1)
            throw std::logic_error("only the current step's settings are asked for");
        if (throwOn == "GetSettingsCore")
            throw std::runtime_error("GetSettingsCore failed on purpose");
        return current;
    }
    void GetImageSize(int, std::int32_t& width, std::int32_t& height) const override
    {
        width = imageSize.width();
        height = imageSize.height();
    }
    void ApplyEffectsSettings(const DovizIded::EffectsSettings& settings,
                              const std::map<std::string, int>& parameters) override
    {
        calls.push_back("ApplyEffectsSettings");
        if (throwOn == "ApplyEffectsSettings") {
            throwOn.clear();
            throw std::runtime_error("ApplyEffectsSettings failed on purpose");
        }
        applied.push_back(Applied{settings.Clone(), parameters});
        ++position;
    }
    // A selection is there while marked; clearing it is a step of its own.
    bool HasMarks(const std::vector<int>&) const override { return marked; }
    void ClearMask(bool withEdge) override
    {
        RecordingDrawer::ClearMask(withEdge);
        position += marked ? 1 : 0;
        marked = false;
    }
    int GetCurrentPosition() const override { return position; }

    SP<DovizIded::SettingsBrush> brush{new DovizIded::SettingsBrush()};
    // What GetImageSize answers: the size of the view stage's scene.
    QSize imageSize{200, 150};
    // What GetSettingsCore(-1) answers.
    DovizIded::SettingsCore current;
    std::vector<Applied> applied;
    // The document's selection (HasMarks) and its current step, which each apply and clear moves on.
    bool marked = false;
    int position = 0;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
