#include <EditCore/History/IDovizIdedUndoBase.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedUndoBase::~IDovizIdedUndoBase() = default;

}  // namespace DovizIded
}  // namespace Zelbor
