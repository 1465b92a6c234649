#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <string>

namespace Zelbor {
namespace Proc {

// What a registered implementation tells about itself: the name of the thing it implements (a
// container name for a muxer creator), its implementation name and whether the registry should prefer
// it when asked for ImplNames::DEFAULT.
class MEDIACORE_EXPORT IImplInfo : public virtual IRefCountable
{
public:
    bool IsPreferred() const { return m_preferred; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetImplName() const { return m_implName; }

    // Whether the implementation can be used on this system.
    virtual bool IsExist() const = 0;

    ~IImplInfo() override;

protected:
    IImplInfo(bool preferred, std::string name, std::string implName);

private:
    bool m_preferred;
    std::string m_name;
    std::string m_implName;
};

}  // namespace Proc
}  // namespace Zelbor
