#pragma once

#include <EditCore/Document/DocumentFrameInfo.h>
#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {

// Descriptions of the document's frames by step: 0 the image as opened, -1 the current step.
class EDITCORE_EXPORT IDovizIdedVideoInfoProvider
{
public:
    // DovizIdedException for a step the history does not hold.
    virtual DocumentFrameInfo GetFrameInfo(int step) const = 0;

    virtual ~IDovizIdedVideoInfoProvider();
};

}  // namespace DovizIded
}  // namespace Zelbor
