#include <BaseRuntime/DataIO/IDataInput.h>

namespace Zelbor {
namespace Core {

IDataInput::~IDataInput() = default;

}  // namespace Core
}  // namespace Zelbor
