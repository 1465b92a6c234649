#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QImage>
#include <QObject>

#include <functional>
#include <thread>

namespace Zelbor {
namespace Tirvane {

// Makes resampled copies of pictures for an item of the interface thread on a thread of its own, one at a
// time, so that a large picture never holds up the window's paint. The copy is handed back on the thread
// this object lives on, at a later turn of its event loop; a copy whose end comes after this object is gone
// is dropped. The destructor waits for a copy being made.
class TIRVANEUTIL_EXPORT ResampleThread : public QObject
{
    Q_OBJECT

public:
    // Makes the copy on the thread; it must touch nothing of the caller but what it holds itself.
    using Make = std::function<QImage()>;
    // Takes the copy (a null picture when making it failed), on this object's thread.
    using Ended = std::function<void(QImage)>;

    // Pictures up to this many pixels are resampled for the view at once: it takes a few milliseconds,
    // less than a second paint would.
    static constexpr qint64 AT_ONCE_PIXELS = 2000000;

    // name: the thread's name, as the system shows it (at most 15 characters).
    explicit ResampleThread(const char* name, QObject* parent = nullptr);
    ~ResampleThread() override;

    // True from a start until its end was handed over.
    bool IsRunning() const { return m_thread.joinable(); }
    // How many copies were begun.
    int GetStartCount() const { return m_starts; }
    // Starts making a copy; false (and nothing started) while one is made.
    bool Start(Make make, Ended ended);

private:
    void Finish(QImage image);

    const char* m_name;
    std::thread m_thread;
    Ended m_ended;
    int m_starts = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
