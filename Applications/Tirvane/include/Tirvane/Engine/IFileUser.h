#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// Holder of one pending file path.
class TIRVANE_EXPORT IFileUser
{
public:
    // The stored path, leaving none behind; empty when none is stored.
    virtual QString PopFile();
    virtual ~IFileUser();
    // Stores the path, replacing an earlier one.
    virtual void SetFile(const QString& path);

private:
    QString m_path;
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_INTERFACE(Zelbor::Tirvane::IFileUser, "IFileUser")
