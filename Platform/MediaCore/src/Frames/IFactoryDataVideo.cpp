#include <MediaCore/Frames/IFactoryDataVideo.h>

namespace Zelbor {
namespace Proc {

IFactoryDataVideo::~IFactoryDataVideo() = default;

}  // namespace Proc
}  // namespace Zelbor
