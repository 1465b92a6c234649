#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <QString>

// Bus channels among the collage tool's own objects; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace IObjectsConnectorID {

// The panel has the collage applied into the image. No arguments.
TIRVANECOLLAGE_EXPORT extern const QString APPLY_COLLAGE;
// A collage record and whether the user's change is finished (false: a preview).
TIRVANECOLLAGE_EXPORT extern const QString SET_COLLAGE;
// A usage event of the cell edit popup: its name and parameters.
TIRVANECOLLAGE_EXPORT extern const QString SEND_STATISTICS_COLLAGE;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
