#include <MediaCore/Frames/IDataVideo.h>

namespace Zelbor {
namespace Proc {

IDataVideo::~IDataVideo() = default;

}  // namespace Proc
}  // namespace Zelbor
