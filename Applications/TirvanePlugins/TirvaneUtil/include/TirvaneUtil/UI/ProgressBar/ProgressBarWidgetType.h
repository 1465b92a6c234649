#pragma once

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {

// The progress view a tool asks for on SET_PROGRESS_BAR_WIDGET for its next long operation.
enum class ProgressBarWidgetType : int
{
    None = 0,     // no view: the document reports to the shared do-nothing controller
    Dialog = 1,   // ProgressBar
    Compact = 2,  // CompactProgressBar
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::ProgressBarWidgetType)
