/*
 * Collects glog messages in one list per severity, in order of arrival, for a test to query. A
 * message may be logged on a different thread from the one that reads, so a mutex guards the map.
 */
#pragma once

#include <glog/logging.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// The lines logged while it exists, by severity.
class LogCapture : public google::LogSink
{
public:
    LogCapture() { google::AddLogSink(this); }
    ~LogCapture() override { google::RemoveLogSink(this); }

    using google::LogSink::send;
    void send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
              const char* message, size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The message is not null-terminated, so its length must bound the copy.
        m_lines[severity].emplace_back(message, length);
    }

    std::vector<std::string> Lines(google::LogSeverity severity) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_lines.find(severity);
        return found != m_lines.end() ? found->second : std::vector<std::string>();
    }

    bool Has(google::LogSeverity severity, const std::string& line) const
    {
        // Lines takes the lock itself; holding the non-recursive mutex here as well would
        // deadlock.
        const std::vector<std::string> lines = Lines(severity);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

private:
    mutable std::mutex m_mutex;
    std::map<google::LogSeverity, std::vector<std::string>> m_lines;
};

}  // namespace Testing
}  // namespace Zelbor
