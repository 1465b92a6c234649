#pragma once

#include <EditCore/Document/DocumentFrameInfo.h>
#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {

// The frame description the scene's shape items are laid out on: the scene stores it here and reads it
// back.
class EDITCORE_EXPORT IDrawableItemHandler
{
public:
    virtual void SetFrameInfo(const DocumentFrameInfo& info) = 0;
    // What was stored last; the current frame's description until something is stored.
    virtual DocumentFrameInfo GetFrameInfo() const = 0;

    virtual ~IDrawableItemHandler();
};

}  // namespace DovizIded
}  // namespace Zelbor
