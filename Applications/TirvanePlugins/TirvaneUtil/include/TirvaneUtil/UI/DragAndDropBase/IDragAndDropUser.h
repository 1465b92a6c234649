#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QPixmap;
class QString;

namespace Zelbor {
namespace Tirvane {

// The drop target's side of drag and drop: what to do with a dropped picture or image file.
class TIRVANEUTIL_EXPORT IDragAndDropUser
{
public:
    virtual ~IDragAndDropUser();

    virtual void OpenImage(const QPixmap& pixmap) = 0;
    virtual void OpenFile(const QString& path) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
