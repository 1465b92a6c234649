#include <EditCore/Shapes/IMaskContours.h>

namespace Zelbor {
namespace DovizIded {

IMaskContours::~IMaskContours() = default;

}  // namespace DovizIded
}  // namespace Zelbor
