#pragma once

#include <QString>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The read-only view of a downloadable resource that download handlers receive.
class IDownloadableResourceInfo
{
public:
    // The resource name (the file stem), UTF-8.
    virtual const std::string& GetName() const = 0;
    // The local file while the resource is done; empty otherwise.
    virtual const QString& GetFilePath() const = 0;

protected:
    ~IDownloadableResourceInfo() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
