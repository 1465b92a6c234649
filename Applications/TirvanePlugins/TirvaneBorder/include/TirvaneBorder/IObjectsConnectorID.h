#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <QString>

// Bus channels between the border panel and the border drawing tool; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace IObjectsConnectorID {

// Burn the previewed border into the image. No arguments.
TIRVANEBORDER_EXPORT extern const QString APPLY_BORDER;
// Show (changeFinished false) or store (true) a border. Arguments: const DovizIded::BorderInfo&, bool.
TIRVANEBORDER_EXPORT extern const QString SET_BORDER;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
