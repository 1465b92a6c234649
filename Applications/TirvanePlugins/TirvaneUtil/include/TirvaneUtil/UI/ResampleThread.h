#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {

// Makes resampled copies of pictures for an item of the interface thread on another thread, one at a time
// for each item, so that a large picture never holds up the window's paint. The copies of all items are made
// on one worker thread that lives as long as the process. The copy is handed back on the thread this object
// lives on, at a later turn of its event loop; a copy whose end comes after this object is gone is dropped.
// The destructor waits for a copy being made.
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

    // name: what the copies are for, as warnings name it.
    explicit ResampleThread(const char* name, QObject* parent = nullptr);
    ~ResampleThread() override;

    // Starts the worker thread now, if not yet started: starting a thread waits while another thread loads
    // a library, so the program starts it before it loads libraries on other threads.
    static void StartWorker();

    // True from a start until its end was handed over.
    bool IsRunning() const { return m_job != nullptr; }
    // How many copies were begun.
    int GetStartCount() const { return m_starts; }
    // Starts making a copy; false (and nothing started) while one is made.
    bool Start(Make make, Ended ended);

protected:
    // Takes the copy made, and hands it over.
    bool event(QEvent* event) override;

private:
    struct Job;

    const char* m_name;
    std::shared_ptr<Job> m_job;
    Ended m_ended;
    int m_starts = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
