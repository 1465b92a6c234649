/*
 * Answers every capability query with 0, whatever argument is passed.
 */
#include <MediaCore/Effects/IOneInputEffectVideo.h>

namespace Zelbor {
namespace Proc {

IOneInputEffectVideo::~IOneInputEffectVideo() = default;

int IOneInputEffectVideo::GetCapabilities(int) const
{
    return 0;
}

}  // namespace Proc
}  // namespace Zelbor
