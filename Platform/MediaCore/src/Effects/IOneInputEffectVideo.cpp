#include <MediaCore/Effects/IOneInputEffectVideo.h>

namespace Zelbor {
namespace Proc {

IOneInputEffectVideo::~IOneInputEffectVideo() = default;

}  // namespace Proc
}  // namespace Zelbor
