#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {

// Long work on the open document (an apply that renders the whole photo) off the interface thread, so
// that the window goes on answering while it runs. One job runs at a time, on one of the process's work
// threads, which live as long as the process and are started ahead (StartWorkers): starting a thread waits
// while another thread loads a library, which the click that asks for the work must not. A job
// asked for while another runs waits for it in the one waiting place, taking the place of a job that
// waited there before: of many requests made during one run only the latest runs after it.
//
// While work runs the editing core counts as busy, as during an undo: the object emits
// setCoreDrawerLock(true) on the bus channel CORE_DRAWER_LOCK (effect appliers and sliders refuse edits,
// undo and redo are held), setDocumentWorkBusy(true) on DOCUMENT_WORK_BUSY (a quit meanwhile asks about
// the step being made) and the application shows the busy cursor; all end with the last job.
// busyChanged and jobEnded are emitted on the interface thread, where the object lives.
//
// A job may bring a way to stop it: when a later job is asked for while it runs, its stop is called with
// true (its work is no longer wanted and may end early, adding nothing), and once it has ended, with false
// before the next job starts (a request it did not hear must not stop the next). Both calls come on the
// interface thread.
//
// A job reports its own failures (the editing core tells its listeners); an exception that leaves it is
// logged.
class TIRVANEUTIL_EXPORT DocumentWork : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<void()>;
    using Stop = std::function<void(bool stop)>;
    // Makes a job on the interface thread just before it starts, when the work before it has ended (what
    // the job needs of the document is read then); an empty job runs nothing.
    using Prepare = std::function<Job()>;

    // Starts the work threads now, if not yet started: the program starts them before it loads libraries
    // on other threads. Another thread starts only when a job is asked for while every one runs a job.
    static void StartWorkers();

    explicit DocumentWork(QObject* parent = nullptr);
    // Waits for the running job; a waiting one is dropped.
    ~DocumentWork() override;
    DocumentWork(const DocumentWork&) = delete;
    DocumentWork& operator=(const DocumentWork&) = delete;

    // Runs the job at once when no work runs, else puts it in the waiting place and asks the running job
    // to stop, when it brought a way to.
    void Run(Job job, Stop stop = nullptr);
    // As Run, with the job made by prepare at its start: at once when no work runs, else once the running
    // job has ended.
    void RunPrepared(Prepare prepare, Stop stop = nullptr);
    // True from the first job's start to the last one's end.
    bool IsBusy() const { return m_busy; }
    // Drops a waiting job and waits for the running one; the busy state ends here. For a document that
    // goes: the work asked for on it is over when this returns.
    void Finish();
    // As Finish, for a document whose work is no longer wanted (the window shows another one after the
    // user let its changes go): the running job is asked to stop first, when it brought a way to, so that
    // the window does not wait for the rest of a long render.
    void Abandon();

    // Whether any document work of the process runs.
    static bool IsAnyBusy();
    // For an action that makes the running work pointless (an undo of the step it makes, another
    // document, quit): every running job that brought a way to stop is asked to stop, and the jobs waiting
    // after them are dropped. Nothing is waited for; the work ends as it hears the request. True when a job
    // was asked to stop (now or before).
    static bool StopAll();

signals:
    void busyChanged(bool busy);
    // After each job, once its thread has ended; after the last, with the work no longer busy.
    void jobEnded();
    void setCoreDrawerLock(bool lock);
    void setDocumentWorkBusy(bool busy);

private:
    void Start(Job job, Stop stop);
    // The running job's stop taken back once it has ended, when it was asked.
    void TakeBackStop();
    void Ended(unsigned job);
    void SetBusy(bool busy);

    Prepare m_waiting;
    Stop m_waitingStop;
    // The running job's stop, and whether it was asked.
    Stop m_runningStop;
    bool m_stopAsked = false;
    bool m_busy = false;
    // The number of the job started last: the end of an earlier one, already waited for, is not taken again.
    unsigned m_started = 0;
    // The running job's end, shared with the work thread; null while no job runs.
    struct Running;
    std::shared_ptr<Running> m_running;
};

}  // namespace Tirvane
}  // namespace Zelbor
