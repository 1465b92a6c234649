/*
 * Keeps the settings an encoding was asked with and hands them back by reference, valid as long as
 * the request lives.
 */
#include "Document/EncodeRequest.h"

namespace Zelbor {
namespace DovizIded {

EncodeRequest::EncodeRequest(const SettingsSave& settings) : m_settings(settings) {}

EncodeRequest::~EncodeRequest() = default;

const SettingsSave& EncodeRequest::GetSettingsSave() const
{
    return m_settings;
}

}  // namespace DovizIded
}  // namespace Zelbor
