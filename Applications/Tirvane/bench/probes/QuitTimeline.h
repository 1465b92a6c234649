#pragma once

// Where the time goes once Ctrl+Q is sent: the moments the program reaches each step of its end, taken
// from the verbose log lines of the window's session save (read by a log sink, with verbosity 30 for those
// files alone) and from the objects the program deletes in turn (their destroyed signals). Printed, once
// the program's body has returned, as "figure quit_at_<step>_ms <ms after the key>", in the order reached.

#include "ProbeSteps.h"

#include <QCoreApplication>
#include <QObject>

#include <glog/logging.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Bench {

class QuitTimeline : public google::LogSink
{
public:
    static QuitTimeline& Instance()
    {
        static QuitTimeline timeline;
        return timeline;
    }

    // Turns on the log lines the timeline reads and begins to read them.
    void Listen()
    {
        for (const char* file : {"MainWindow", "WorkspaceControllerSession", "DocumentSession"})
            google::SetVLOGLevel(file, 30);
        google::AddLogSink(this);
    }

    // From now on, the moment the object is deleted is the step's.
    void MarkDeletion(QObject* object, const char* step)
    {
        QObject::connect(object, &QObject::destroyed, [this, step] { Mark(step); });
    }

    // The moment the key is sent: the steps are reached after it. The program's setting may hold back
    // every line below errors: from here on, they come through.
    void Begin(Clock::time_point sent)
    {
        FLAGS_minloglevel = google::GLOG_INFO;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent = sent;
        m_steps.clear();
        m_begun = true;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { Mark("event_loop_ends"); });
    }

    void Mark(const char* step)
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_begun)
            m_steps.emplace_back(step, now);
    }

    // Prints the steps reached, then stops reading the log.
    void Print()
    {
        google::RemoveLogSink(this);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& step : m_steps)
            PrintFigure(("quit_at_" + step.first).c_str(), MsBetween(m_sent, step.second));
    }

    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*, const char* message,
              size_t length) override
    {
        static const std::vector<std::pair<const char*, const char*>> lines = {
            {"Trying to save current session \"", "session_save_begins"},
            {"Trying to prepare current session preview", "session_picture_begins"},
            {"Trying to save current session preview", "session_picture_drawn"},
            {"Preview saved to", "session_picture_written"},
            {"Saving the session", "session_files_begin"},
            {"Saved the session", "session_files_written"},
            {"Current session \"", "session_saved"},
        };
        const std::string text(message, length);
        for (const auto& line : lines) {
            if (text.compare(0, std::strlen(line.first), line.first) == 0) {
                Mark(line.second);
                return;
            }
        }
    }

private:
    std::mutex m_mutex;
    bool m_begun = false;
    Clock::time_point m_sent;
    std::vector<std::pair<std::string, Clock::time_point>> m_steps;
};

}  // namespace Bench
}  // namespace Zelbor
