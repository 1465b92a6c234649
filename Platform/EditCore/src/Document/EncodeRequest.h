#pragma once

#include <EditCore/Events/IEncodeRequest.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace DovizIded {

// An encoding asked of the document's input and output: a copy of the settings it was asked with.
class EncodeRequest : public IEncodeRequest
{
public:
    explicit EncodeRequest(const SettingsSave& settings);
    ~EncodeRequest() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    const SettingsSave& GetSettingsSave() const override;

private:
    RefCountImpl m_refCount;
    const SettingsSave m_settings;
};

}  // namespace DovizIded
}  // namespace Zelbor
