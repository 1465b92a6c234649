#include <BaseRuntime/DataIO/IDataOutput.h>

namespace Zelbor {
namespace Core {

IDataOutput::~IDataOutput() = default;

}  // namespace Core
}  // namespace Zelbor
