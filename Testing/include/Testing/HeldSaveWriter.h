#pragma once

// Holds the editing core's file writer at the start of a save's write, on the writing thread, until the
// test lets it go: what the program does while a file is being written can then be looked at from the
// interface thread. Only writes into the given folder are held and recorded (the session's own writes go
// by). A writer held longer than HOLD_LIMIT goes on by itself and the hold counts as timed out (a writer
// held on the interface thread would otherwise never be let go). Users include the editing core's sources
// ("Document/AtomicFileWriter.h").
#include "Document/AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

class HeldSaveWriter
{
public:
    // One write that reached the writer.
    struct Entry
    {
        std::string target;
        // Whether every target written before was on the disk when this write began.
        bool earlierWritten = true;
    };

    static constexpr std::chrono::seconds HOLD_LIMIT{20};

    explicit HeldSaveWriter(const QString& folder) : m_folder(QDir::cleanPath(folder) + QLatin1Char('/'))
    {
        DovizIded::AtomicFileWriter::SetWriteHook([this](const ioPath& target) { Enter(target); });
    }
    ~HeldSaveWriter()
    {
        Release();
        DovizIded::AtomicFileWriter::SetWriteHook(nullptr);
    }
    HeldSaveWriter(const HeldSaveWriter&) = delete;
    HeldSaveWriter& operator=(const HeldSaveWriter&) = delete;

    // Whether a writer waits here now.
    bool Holding() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    // Lets the waiting writer go; later writes are not held.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Whether a writer went on by itself, not let go by the test.
    bool TimedOut() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timedOut;
    }
    std::vector<Entry> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    void Enter(const ioPath& path)
    {
        const std::string target = path.utf8string();
        if (!QDir::cleanPath(QString::fromStdString(target)).startsWith(m_folder))
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        Entry entry{target, true};
        for (const Entry& earlier : m_entries)
            entry.earlierWritten =
                entry.earlierWritten && QFileInfo::exists(QString::fromStdString(earlier.target));
        m_entries.push_back(entry);
        if (m_released)
            return;
        m_holding = true;
        if (!m_changed.wait_for(lock, HOLD_LIMIT, [this] { return m_released; }))
            m_timedOut = true;
        m_holding = false;
    }

    const QString m_folder;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    bool m_timedOut = false;
    std::vector<Entry> m_entries;
};

}  // namespace Testing
}  // namespace Zelbor
