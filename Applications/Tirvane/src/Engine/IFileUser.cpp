/*
 * Holds one pending file path, which SetFile overwrites and PopFile hands out, leaving it empty.
 */
#include <Tirvane/Engine/IFileUser.h>

namespace Zelbor {
namespace Tirvane {

QString IFileUser::PopFile()
{
    QString path;
    path.swap(m_path);
    return path;
}

IFileUser::~IFileUser() = default;

void IFileUser::SetFile(const QString& path)
{
    m_path = path;
}

}  // namespace Tirvane
}  // namespace Zelbor
