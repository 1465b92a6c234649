/*
 * Creates frames on the heap: a missing description is refused before it is dereferenced, and
 * other checks, such as that of the pixel format, are left to the DataVideo constructor, whose
 * exceptions reach the caller.
 */
#include <MediaCore/Frames/FactoryDataVideo.h>

#include <MediaCore/Frames/DataVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

namespace Zelbor {
namespace Proc {

FactoryDataVideo::FactoryDataVideo() = default;

FactoryDataVideo::~FactoryDataVideo() = default;

SP<IDataVideo> FactoryDataVideo::CreateDataVideo(int pixelFormat, const Conf::FrameInfo* info) const
{
    if (info == nullptr)
        BOOST_THROW_EXCEPTION(AddStack(EffectException("No frame description for the new frame")));
    return SP<IDataVideo>(new DataVideo(pixelFormat, *info));
}

}  // namespace Proc
}  // namespace Zelbor
