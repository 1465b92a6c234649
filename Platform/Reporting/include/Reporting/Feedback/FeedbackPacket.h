#pragma once

#include <Reporting/ReportingExport.h>

#include <QString>

namespace Zelbor {
namespace App {
namespace Feedback {

// How a feedback request would be sent.
enum class HttpMethod
{
    Post = 0,
    Get = 1
};

// One feedback message: six texts and its kind.
struct REPORTING_EXPORT FeedbackPacket
{
    QString email;
    QString name;
    QString comment;
    QString subject;
    QString productName;
    QString productVersion;
    int kind = 0;
};

}  // namespace Feedback
}  // namespace App
}  // namespace Zelbor
