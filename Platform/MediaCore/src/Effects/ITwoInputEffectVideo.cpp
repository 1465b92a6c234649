#include <MediaCore/Effects/ITwoInputEffectVideo.h>

namespace Zelbor {
namespace Proc {

ITwoInputEffectVideo::~ITwoInputEffectVideo() = default;

}  // namespace Proc
}  // namespace Zelbor
