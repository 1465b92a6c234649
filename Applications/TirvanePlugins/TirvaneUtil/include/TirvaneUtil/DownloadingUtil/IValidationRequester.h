#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// The base of every object that asks the resource validator to check a file. The request id is a new
// random UUID; requesters are told apart by it.
class TIRVANEUTIL_EXPORT IValidationRequester
{
public:
    IValidationRequester();

    const QString& GetRequestId() const { return m_requestId; }
    bool operator==(const IValidationRequester& other) const { return m_requestId == other.m_requestId; }

    // The verdict on the file asked about (true: valid), on the interface thread.
    virtual void Response(bool valid) = 0;

protected:
    IValidationRequester(const IValidationRequester&) = default;
    IValidationRequester& operator=(const IValidationRequester&) = default;
    ~IValidationRequester() = default;

private:
    QString m_requestId;
};

}  // namespace Tirvane
}  // namespace Zelbor
