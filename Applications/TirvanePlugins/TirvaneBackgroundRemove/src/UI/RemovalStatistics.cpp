/*
 * Turns the panel's state into parameters for statistics events and sends them. ForStep and
 * ForApply build parameter lists without touching the document, HintName maps a tip to its
 * reported name, and TrackOnce passes a finished list to the document's statistics handler. The
 * background is described by its kind first, and the kind decides which further details are added.
 */
#include "UI/RemovalStatistics.h"

#include "UI/BackgroundChoice.h"
#include "UI/StepTips.h"

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QFileInfo>

#include <cstdio>
#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

DovizIded::ParamListString RemovalStatistics::ForStep(int page)
{
    // Pages count from 0 and reported steps from 1, so page 0 is sent as "1".
    return {{DovizIded::IStatisticsEventHandler::KEY_BACKGROUND_RM_STEP_NUMBER, std::to_string(page + 1)}};
}

DovizIded::ParamListString RemovalStatistics::ForApply(EraseBackgroundToolsWidget::StepMode step,
                                                       const Choices& choices,
                                                       const BackgroundChoice& background)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    // Stays empty for a step that has no case below.
    DovizIded::ParamListString parameters;
    switch (step) {
        case EraseBackgroundToolsWidget::Select:
            // Level 1 is the starting value and counts as unchanged; 0 or 3 would both be reported
            // as a change.
            parameters[Statistics::KEY_BACKGROUND_RM_SMOOTH_CONTOURS_CHANGE] =
                choices.contourSmoothing == 1 ? Statistics::VAL_NO : Statistics::VAL_YES;
            break;
        case EraseBackgroundToolsWidget::RemoveBackground: {
            if (!background.isImageMode) {
                const Proc::Color& color = background.color;
                // Tested before the digits are made, so the colour part of a fully transparent
                // background is never reported.
                if (color.a == 0) {
                    parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] =
                        Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_TRANSPARENT;
                } else {
                    // The longest text is eight digits and the terminating zero, nine characters
                    // in all.
                    char digits[16];
                    // An opaque colour drops its alpha: 0xFFB38DF7 becomes "B38DF7", while
                    // 0x80B38DF7 keeps all eight digits as "80B38DF7".
                    if (color.a == 255)
                        std::snprintf(digits, sizeof digits, "%06X", unsigned(color.bgra() & 0x00FFFFFFu));
                    else
                        std::snprintf(digits, sizeof digits, "%08X", unsigned(color.bgra()));
                    parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] = Statistics::VAL_COLOUR;
                    parameters[Statistics::KEY_COLOUR] = digits;
                }
            } else if (background.imageType != ImageLibraryWidget::File) {
                parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] =
                    Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_LIBRARY_IMAGE;
                // baseName() drops the folder and everything from the first dot on, so
                // "beach.v2.jpg" is reported as "beach".
                parameters[Statistics::KEY_BACKGROUND_RM_LIBRARY_IMAGE] =
                    QFileInfo(background.file).baseName().toStdString();
            } else {
                // For a user's own file just the kind is sent, not its name or path.
                parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] =
                    Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_USER_IMAGE;
            }
            // The edge values are reported for every kind of background, after the branches above.
            parameters[Statistics::KEY_BACKGROUND_RM_BLUR_EDGES] = std::to_string(choices.edgeBlur);
            parameters[Statistics::KEY_BACKGROUND_RM_SHIFT_EDGES] = std::to_string(choices.edgeShift);
            parameters[Statistics::KEY_BACKGROUND_RM_ADJUST_COLOURS_CHANGE] =
                choices.adaptation != 0 ? Statistics::VAL_YES : Statistics::VAL_NO;
            break;
        }
        default:
            break;
    }
    return parameters;
}

std::string RemovalStatistics::HintName(const std::string& tip)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    // Built once, on the first call. The tips of steps 1 and 2 add a tool name to the step,
    // because a step can have more than one tip; the other two use a single name.
    static const std::map<std::string, std::string> statNames = {
        {StepTips::BRUSH,
         Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP1 + "_" + Statistics::VAL_TOOL_NAME_BRUSH},
        {StepTips::LASSO,
         Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP1 + "_" + Statistics::VAL_TOOL_NAME_LASSO},
        {StepTips::EDGES_REFINE, Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP2 + "_" +
                                     Statistics::VAL_BACKGROUND_RM_TOOL_NAME_HAIR_TOOL},
        {StepTips::BG_REMOVE, Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP3},
        {StepTips::AUTO, Statistics::VAL_HINT_NAME_BACKGROUND_RM_AUTO}};
    const auto found = statNames.find(tip);
    return found != statNames.end() ? found->second : std::string();
}

void RemovalStatistics::TrackOnce(const IWorkspaceController* document, const std::string& name,
                                  const DovizIded::ParamListString& parameters)
{
    // Without a document, or with a document that has no statistics handler, the event is dropped
    // silently.
    if (DovizIded::IStatisticsEventHandler* statistics =
            document ? document->GetStatisticsEventHandler() : nullptr)
        statistics->TrackOnceEventString(name, parameters);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
