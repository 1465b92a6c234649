#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <boost/exception/error_info.hpp>

#include <QObject>
#include <QString>

#include <string>

namespace Zelbor {
namespace Tirvane {

// Why a named file could not be opened, where the file itself tells: the alert then says so instead of
// calling the picture damaged.
enum class OpenFailureCause : int
{
    Missing = 1,
    Folder = 2,
    Unreadable = 3,
    Empty = 4,
};
using TagOpenFailureCause = boost::error_info<struct TagOpenFailureCauseTag, OpenFailureCause>;

// The cause the file at path shows (missing, a folder, unreadable, empty), or 0 when it looks like a
// readable file.
TIRVANEUTIL_EXPORT int FindOpenFailureCause(const QString& path);

// Tells the user that a file named to the editor was not opened, for requests that never reach the
// document owner (a command-line argument, a path the companion application sent). The report leaves
// on the bus channel THROW as a file-open error naming the file, so the main window shows the same alert
// as for a file the editing core could not read. Nothing is logged here. Interface thread only.
class TIRVANEUTIL_EXPORT OpenFailureReporter : public QObject
{
    Q_OBJECT

public:
    explicit OpenFailureReporter(QObject* parent = nullptr);
    ~OpenFailureReporter() override;

    // The usual "could not open" alert naming the file; the cause goes to the log and the statistics.
    void ReportUnopened(const QString& path, const std::string& cause);
    // An alert with a text of its own, in which "%1" stands for the file's name.
    void ReportWithText(const QString& path, const std::string& text);

    // The event of a file that could not be opened: an open error with the code of unreadable files
    // (withCode) or with the description alone as its text, and the file as its statistics parameter.
    // With the code, a file that is missing, a folder, unreadable or empty carries that cause.
    static DovizIded::ICoreEventHandler::ThrowEvent MakeEvent(const std::string& description,
                                                              const std::string& path, bool withCode);

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);
};

}  // namespace Tirvane
}  // namespace Zelbor
