#include <RudidIPC/Discovery/ListAppInfoSorter.h>

namespace Zelbor {
namespace RudidIPC {

bool ListAppInfoSorter::operator()(const App::ProductAppID& left, const App::ProductAppID& right) const
{
    return left.ToString() < right.ToString();
}

}  // namespace RudidIPC
}  // namespace Zelbor
