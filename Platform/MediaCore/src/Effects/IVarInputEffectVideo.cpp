#include <MediaCore/Effects/IVarInputEffectVideo.h>

namespace Zelbor {
namespace Proc {

IVarInputEffectVideo::~IVarInputEffectVideo() = default;

}  // namespace Proc
}  // namespace Zelbor
