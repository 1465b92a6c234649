/*
 * Exercises a WorkspaceControllerProvider from outside, by direct calls and by signals sent
 * through ObjectsConnector, and checks its preload queue, its document cache, session folders and
 * the push and pop of a document. Tests that switch preloading off before they build a provider
 * can look at the queue and the cache right after a call, because no thread takes the queue. The
 * others leave preloading on and poll with WaitFor, often sending a second list merely to learn
 * that the pass over the first one has ended. Two provider subclasses override document creation
 * to make it fail or to hold it up at a chosen moment. The fixture supplies the temporary folder,
 * the images and the helpers that open, load and edit documents.
 */
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderMutexProvider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <boost/throw_exception.hpp>

#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::AsSet;
using Testing::WaitFor;
using Util::ObjectsConnector;

// Talks to the provider over the bus as the film strip, the editing window and the tool panels do.
class BusPeer : public QObject
{
    Q_OBJECT

public:
    // SIGNAL and SLOT turn these signatures into text that Qt matches at run time, so a changed
    // parameter list in the declarations below must be repeated here; the compiler does not notice
    // a mismatch.
    BusPeer()
    {
        ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::FILE_LIST_CHANGED, this,
                                          SIGNAL(fileListChanged(const std::vector<std::string>&, int)));
        ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::FILE_INDEX_CHANGED, this,
                                          SIGNAL(fileIndexChanged(int)));
        ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::PUSH_WORKSPACECONTROLLER, this,
                                          SIGNAL(push()));
        ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::POP_WORKSPACECONTROLLER, this,
                                          SIGNAL(pop()));
        ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::RESET_WORKSPACECONTROLLER_CACHE,
                                          this, SIGNAL(resetCache(const std::string&)));
        ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                          SIGNAL(toolActivated(int)));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                           SLOT(OnOpenFile(const QString&)));
    }

    // The paths the provider asked to have opened, in order of arrival. The peer only records
    // them, so after a pop a test has to open the document itself, as a window would.
    QStringList opened;

signals:
    void fileListChanged(const std::vector<std::string>& files, int index);
    void fileIndexChanged(int index);
    void push();
    void pop();
    void resetCache(const std::string& path);
    void toolActivated(int toolId);

public slots:
    void OnOpenFile(const QString& path) { opened.append(path); }
};

// A provider whose next document creations run out of memory.
class StarvedProvider : public WorkspaceControllerProvider
{
public:
    StarvedProvider() : WorkspaceControllerProvider(false, nullptr, false) {}
    // The preload thread calls the virtual CreateCoreImpl, so it is stopped here, while the
    // override and its counters still exist; the base destructor would run too late for that.
    ~StarvedProvider() override { StopPreloadThread(); }

    // The number of creations still to fail, counted down by one with each throw. Tests set it
    // after their first documents are open, so that those are created normally.
    int failures = 0;
    int creations = 0;

protected:
    SP<DovizIded::IDovizIded> CreateCoreImpl(const ioPath& path, std::string sessionName,
                                             const QPixmap& pixmap, DovizIded::ImageSource source,
                                             bool useRememberedSession) override
    {
        // Counted before a possible throw, so a failed attempt and its retry make 2.
        ++creations;
        if (failures > 0) {
            --failures;
            // Thrown before the base class is called, so a failed attempt creates no document.
            BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("No memory for the test", 1)));
        }
        return WorkspaceControllerProvider::CreateCoreImpl(path, sessionName, pixmap, source,
                                                           useRememberedSession);
    }
};

// A provider whose preload of one file waits in the middle of the read until the test lets it go on (or a
// second has passed): the read of a file that begins before the open document takes that file's name and
// ends after it.
class HeldBackProvider : public WorkspaceControllerProvider
{
public:
    HeldBackProvider() : WorkspaceControllerProvider(false, nullptr, false) {}
    ~HeldBackProvider() override
    {
        // Opening the gate first lets a read that still waits there go on at once instead of
        // sitting out its time limit. The thread is then stopped before the promise, the future
        // and the flags it uses are destroyed.
        Release();
        StopPreloadThread();
    }

    void Release()
    {
        // A test and the destructor both call this, and a second set_value on the same promise
        // would throw; the exchange lets only the first call through.
        if (!m_released.exchange(true))
            m_gate.set_value();
    }

    // The path whose preload is held. The preload thread reads this plain string, so it has to be
    // set before a queue with that path is sent.
    std::string heldBack;
    // Set on the preload thread and polled on the test's thread, hence atomic: this one when the
    // held read has begun, the next one when its document has been created.
    std::atomic<bool> reading{false};
    std::atomic<bool> read{false};

protected:
    SP<DovizIded::IDovizIded> CreateCoreImpl(const ioPath& path, std::string sessionName,
                                             const QPixmap& pixmap, DovizIded::ImageSource source,
                                             bool useRememberedSession) override
    {
        // Only a creation away from the provider's own thread is held, so opening the same path
        // directly from the test does not wait at the gate.
        const bool held = QThread::currentThread() != thread() && path.utf8string() == heldBack;
        if (held) {
            reading = true;
            // The limit keeps a failure from becoming a hang: if taking the new name waited for
            // this read, the read would go on after a second and the test would find the read flag
            // already set.
            m_opened.wait_for(std::chrono::seconds(1));
        }
        SP<DovizIded::IDovizIded> document = WorkspaceControllerProvider::CreateCoreImpl(
            path, std::move(sessionName), pixmap, source, useRememberedSession);
        // This tells that the creation is over, not that the caller has finished with the
        // document, so a test must also wait for the pass to end before it looks at the cache.
        if (held)
            read = true;
        return document;
    }

private:
    std::promise<void> m_gate;
    // Initialised from m_gate, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::shared_future<void> m_opened = m_gate.get_future().share();
    std::atomic<bool> m_released{false};
};

class WorkspaceControllerProviderTest : public Testing::ProviderFixture
{
};

TEST(WorkspaceControllerProviderMutexProviderTest, HoldersShareAMutexAndTheTableStaysBounded)
{
    // Four is the size the table is trimmed to, not a hard limit: entries that somebody holds may
    // take it above that.
    WorkspaceControllerProvider::MutexProvider provider(4);
    // Keeping this pointer is what makes "a" a held entry for the rest of the test; equal pointers
    // later mean the same mutex and not a new one under the same name.
    const std::shared_ptr<std::mutex> first = provider.GetMutex("a");
    EXPECT_EQ(provider.GetMutex("a"), first);

    // Each returned pointer is dropped at the end of its statement, so all of these hundred
    // entries may be trimmed.
    for (int i = 0; i < 100; ++i)
        provider.GetMutex("other" + std::to_string(i));
    EXPECT_LE(provider.GetSize(), 4U);
    // A held entry survives every trim.
    EXPECT_EQ(provider.GetMutex("a"), first);

    // Entries that are all held cannot be dropped; once let go they are.
    std::vector<std::shared_ptr<std::mutex>> held;
    for (int i = 0; i < 8; ++i)
        held.push_back(provider.GetMutex("held" + std::to_string(i)));
    // The eight held here and "a" make nine, above the four asked for; it also means that no
    // unheld "other" entry is left.
    EXPECT_EQ(provider.GetSize(), 9U);
    held.clear();
    // The size is checked after one more request, so the trim may take place in GetMutex and need
    // not happen at the moment the pointers are let go.
    provider.GetMutex("last");
    EXPECT_LE(provider.GetSize(), 4U);
    EXPECT_EQ(provider.GetMutex("a"), first);
}

TEST_F(WorkspaceControllerProviderTest, QueueIsTheNeighbourBehindTheCurrentFileAndTwoAhead)
{
    // With preloading off no thread empties the queue, so GetQueue still returns what the last
    // call built.
    SetPreloading(false);
    const std::vector<std::string> ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    struct Case
    {
        const char* name;
        std::vector<std::string> files;
        int index;
        // The index the film strip moves to afterwards; -1 none.
        int next;
        std::vector<std::string> queue;
    };
    // The order is one file behind, the current one, then two ahead in the direction of the last
    // move. From 5 to 4 the move is backward, so 5 is behind and 3 and 2 are ahead. Short lists
    // wrap and name a file once: with A, B, C at A, C is behind, B is ahead, and the second file
    // ahead would be C again, so it is left out. Arriving at 0 gives a forward queue both from 1
    // and from 9.
    const std::vector<Case> cases = {
        {"four files forward", {"A", "B", "C", "D"}, 0, -1, {"D", "A", "B", "C"}},
        {"three files", {"A", "B", "C"}, 0, -1, {"C", "A", "B"}},
        {"two files", {"A", "B"}, 0, -1, {"B", "A"}},
        {"one file", {"A"}, 0, -1, {"A"}},
        {"ten files, 5 to 4", ten, 5, 4, {"5", "4", "3", "2"}},
        {"ten files, 1 to 0 moves on", ten, 1, 0, {"9", "0", "1", "2"}},
        {"ten files, 9 to 0 wraps on", ten, 9, 0, {"9", "0", "1", "2"}},
        {"ten files, 4 to 5", ten, 4, 5, {"4", "5", "6", "7"}},
        {"an index outside the list", ten, 10, -1, {}},
        {"a negative index", ten, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceControllerProvider provider(false, nullptr, false);
        provider.OnFileListChanged(c.files, c.index);
        if (c.next >= 0)
            provider.OnFileIndexChanged(c.next);
        EXPECT_EQ(provider.GetQueue(), c.queue);
    }

    std::vector<std::string> out;
    // Both helpers begin one step away from the given index and wrap at the ends of the list:
    // three forward from 8 are 9, 0 and 1, three backward from 1 are 0, 9 and 8.
    WorkspaceControllerProvider::MakeQueueForward(out, ten, 8, 3);
    EXPECT_EQ(out, (std::vector<std::string>{"9", "0", "1"}));
    out.clear();
    WorkspaceControllerProvider::MakeQueueBackward(out, ten, 1, 3);
    EXPECT_EQ(out, (std::vector<std::string>{"0", "9", "8"}));
}

TEST_F(WorkspaceControllerProviderTest, ThePreloadThreadLoadsTheFilesAheadAndDropsTheRest)
{
    const std::vector<std::string> f = Images(10);
    struct Case
    {
        const char* name;
        std::size_t count;
        int from;
        // The index the film strip moves to afterwards; -1 none.
        int to;
        std::set<std::string> cachedBefore;
        // Not looked at when the film strip does not move.
        std::set<std::string> cachedAfter;
    };
    // Only files ahead are loaded; the one behind and the current one are not. With three files
    // the queue is 2, 0, 1, so just f[1] joins the opened f[0]. After 5 to 4 the queue is 5, 4, 3,
    // 2: f[3] and f[2] are loaded, f[6] and f[7] go, f[5] stays as the open document, and f[4] is
    // missing because nobody opened it. After 1 to 0 the queue is 9, 0, 1, 2, so f[3] goes and
    // nothing new is needed.
    const std::vector<Case> cases = {
        {"one file", 1, 0, -1, {f[0]}, {}},
        {"two files", 2, 0, -1, {f[0]}, {}},
        {"three files preload only the next", 3, 0, -1, {f[0], f[1]}, {}},
        {"ten files, 5 to 4", 10, 5, 4, {f[5], f[6], f[7]}, {f[5], f[3], f[2]}},
        {"ten files, 1 to 0", 10, 1, 0, {f[1], f[2], f[3]}, {f[1], f[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> files(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(c.count));
        BusPeer peer;
        WorkspaceControllerProvider provider(false, nullptr, false);
        // Opened before the list is sent, so the cache has a current document that the passes must
        // keep.
        Open(provider, files[static_cast<std::size_t>(c.from)]);
        emit peer.fileListChanged(files, c.from);
        // Both conditions are needed: the queue becomes empty when the thread takes it, which is
        // before the files are loaded.
        EXPECT_TRUE(WaitFor([&] {
            return provider.GetQueue().empty() &&
                   AsSet(provider.GetCache().GetCachedPaths()) == c.cachedBefore;
        }));
        if (c.to < 0) {
            // The thread takes queues one at a time: once it has taken the same queue again, the pass
            // over the first one has ended, whatever it loaded.
            emit peer.fileIndexChanged(c.from);
            EXPECT_TRUE(WaitFor([&] { return provider.GetQueue().empty(); }));
            EXPECT_EQ(AsSet(provider.GetCache().GetCachedPaths()), c.cachedBefore);
            continue;
        }
        emit peer.fileIndexChanged(c.to);
        EXPECT_TRUE(WaitFor([&] { return AsSet(provider.GetCache().GetCachedPaths()) == c.cachedAfter; }));
    }
}

TEST_F(WorkspaceControllerProviderTest, APassStopsAtTheFirstFileOverBudgetOrAtANewQueue)
{
    // The passes are run by calling PreloadQueue on this thread; a working preload thread would
    // change the cache in between.
    SetPreloading(false);
    const std::vector<std::string> f = Images(5);
    struct Case
    {
        const char* name;
        // Added to the budget less the recorded size of the first file ahead.
        std::int64_t slack;
        bool newQueue;
        std::set<std::string> loaded;
    };
    // Were the budget 1000 and the recorded size of f[2] 300, the pass would start with a total of
    // 700. Slack 0 then ends at exactly 1000 and fits; slack 1 ends at 1001, and the pass stops
    // there without trying f[3]. The last case leaves 1000 bytes to spare, so only the changed
    // generation can stop it.
    const std::vector<Case> cases = {
        {"fits exactly", 0, false, {f[2]}},
        {"one byte over stops before a file that would fit", 1, false, {}},
        {"a new queue arrived", -1000, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceControllerProvider provider(true, nullptr, false);
        Open(provider, f[1]);
        // Loaded once and let go: the cache remembers its size.
        Load(provider, f[2]);
        // A cleanup to size 0 lets f[2] go but not the current document f[1], which the later
        // check confirms.
        provider.GetCache().Cleanup(0, {});
        const std::uint64_t recorded = provider.GetCache().GetRecordedSize(f[2]);
        // The size must be known beforehand, since the pass decides by it before the file is read
        // again.
        ASSERT_GT(recorded, 0U);
        ASSERT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{f[1]});

        const std::vector<std::string> queue = {f[0], f[1], f[2], f[3]};
        // A pass ends when its generation is not the provider's. Passing a number one higher gives
        // that mismatch without sending a second queue.
        const std::uint64_t generation = provider.GetQueueGeneration() + (c.newQueue ? 1 : 0);
        // The sum is unsigned, so a negative slack is converted and wraps round; the result is
        // still right, as the wrap cancels out in the addition.
        const std::uint64_t total = WorkspaceControllerProvider::CACHE_BUDGET - recorded + c.slack;
        provider.PreloadQueue(queue, total, generation);
        std::set<std::string> loaded = AsSet(provider.GetCache().GetCachedPaths());
        // The open document is in the cache in every case and says nothing about what the pass
        // loaded.
        loaded.erase(f[1]);
        if (c.loaded.empty()) {
            EXPECT_TRUE(loaded.empty());
        } else {
            // Only f[2] is required; whether f[3] was loaded as well is left open.
            EXPECT_EQ(loaded.count(f[2]), 1U);
        }
    }
}

TEST_F(WorkspaceControllerProviderTest, ACachedDocumentIsReusedUnlessItWasEdited)
{
    SetPreloading(false);
    const std::string a = Image("a", 1);
    const std::string b = Image("b", 2);
    struct Case
    {
        const char* name;
        bool keepEdited;
        bool edit;
        bool afterPop;
        bool reused;
    };
    // The last case has the same edited document as the second but is reused: after a pop the
    // provider is restoring, and then an edit is no reason to load the file afresh.
    const std::vector<Case> cases = {
        {"unedited", false, false, false, true},
        {"edited", false, true, false, false},
        {"edited, edited documents kept", true, true, false, true},
        {"edited, restoring after a pop", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceControllerProvider provider(c.keepEdited, nullptr, false);
        Open(provider, a);
        // Held until the end of the case, so a newly created document cannot get the same address
        // and pass for this one.
        const SP<DovizIded::IDovizIded> first = Load(provider, b);
        if (c.edit)
            Edit(first);
        if (c.afterPop) {
            // What is put aside here is a, the opened document; b was only loaded into the cache.
            provider.OnPushWorkspaceController();
            provider.OnPopWorkspaceController();
        }
        const SP<DovizIded::IDovizIded> second = Load(provider, b);
        EXPECT_EQ(second.get() == first.get(), c.reused);
        EXPECT_EQ(provider.CheckCachedCore(first, b), c.reused);
    }

    // A stored session asked for by name is opened even when the file is cached in another session.
    WorkspaceControllerProvider provider(false, nullptr, false);
    const SP<DovizIded::IDovizIded> cached = Load(provider, b);
    const SP<DovizIded::IDovizIded> named =
        provider.GetCoreImpl(ioPath(b), "named-session", QPixmap(), DovizIded::ImageSourceFile);
    EXPECT_NE(named.get(), cached.get());
    EXPECT_EQ(SessionOf(named), "named-session");
    // Asking for the same session again gives the same document, so a named request is also served
    // from the cache once the session matches.
    EXPECT_EQ(provider.GetCoreImpl(ioPath(b), "named-session", QPixmap(), DovizIded::ImageSourceFile).get(),
              named.get());
}

TEST_F(WorkspaceControllerProviderTest, AMemoryErrorLeadsToOneCleanupAndOneRetry)
{
    // Creations by the preload thread would use up the failures and add to the count.
    SetPreloading(false);
    const std::string a = Image("a", 1);
    const std::string b = Image("b", 2);
    const std::string d = Image("d", 3);
    // With 1 the retry succeeds; with 2 the retry fails as well and the exception reaches the
    // caller. Either way there are exactly two creations.
    for (const int failures : {1, 2}) {
        SCOPED_TRACE(failures);
        StarvedProvider provider;
        Open(provider, a);
        Load(provider, b);
        provider.failures = failures;
        // Opening a and loading b have already been counted.
        provider.creations = 0;
        if (failures == 1) {
            EXPECT_NO_THROW(Open(provider, d));
            // The cleanup dropped b; opening d let a go.
            EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{d});
        } else {
            EXPECT_THROW(Open(provider, d), Core::MemoryException);
            // The cleanup before the retry gave up b, but the document that was open stays cached
            // and current although the new one could not be opened.
            EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{a});
            EXPECT_EQ(provider.GetCache().GetCurrentPath(), a);
        }
        EXPECT_EQ(provider.creations, 2);
    }
}

TEST_F(WorkspaceControllerProviderTest, BusSlotsDriveTheQueueTheCacheAndPushAndPop)
{
    SetPreloading(false);
    BusPeer peer;
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::vector<std::string> files = Images(4);

    emit peer.fileListChanged(files, 0);
    EXPECT_EQ(provider.GetQueue(), (std::vector<std::string>{files[3], files[0], files[1], files[2]}));
    emit peer.fileIndexChanged(2);
    // Moving from 0 to 2 counts as forward: 1 is behind, 3 is ahead, and the next one wraps to 0.
    EXPECT_EQ(provider.GetQueue(), (std::vector<std::string>{files[1], files[2], files[3], files[0]}));
    // With preloading off nothing takes the queue or loads it.
    EXPECT_TRUE(provider.GetCache().GetCachedPaths().empty());

    // Sent before any document is open: the cache keeps the tool id, and the document opened next
    // is expected to start with the Crop tool.
    emit peer.toolActivated(4);
    EXPECT_EQ(provider.GetCache().GetCurrentToolId(), 4);

    SP<DovizIded::IDovizIded> document = Open(provider, files[0]);
    EXPECT_EQ(document->GetDrawer()->GetCurrentToolID(), DovizIded::IToolsId::Crop);
    Load(provider, files[1]);
    // A reset drops the cached document and also forgets the session of that file; the open
    // document of another file is untouched.
    emit peer.resetCache(files[1]);
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{files[0]});
    EXPECT_EQ(provider.GetCache().GetSessionId(files[1]), std::string());

    // Nothing pushed: a pop does nothing.
    emit peer.pop();
    EXPECT_TRUE(peer.opened.isEmpty());

    // The undo step is the mark by which the document is recognised as coming back with its
    // history.
    Edit(document);
    const std::string session = SessionOf(document);
    emit peer.push();
    // Aside, the document stays cached as it is; nothing is current.
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{files[0]});
    EXPECT_EQ(provider.GetCache().GetCurrentPath(), std::string());
    // The folder of the pushed document stays locked while it is aside.
    EXPECT_TRUE(QFileInfo::exists(LockOf(session)));
    // The address is kept only for comparison. With the test's own reference released, the
    // document lives on only if the provider holds it.
    const DovizIded::IDovizIded* pushed = document.get();
    document.reset();

    emit peer.pop();
    // Asserted rather than expected, because the next statement takes the first element of the
    // list.
    ASSERT_EQ(peer.opened, QStringList{QString::fromStdString(files[0])});
    const SP<DovizIded::IDovizIded> restored = Open(provider, peer.opened.front().toStdString());
    EXPECT_EQ(restored.get(), pushed);
    EXPECT_EQ(SessionOf(restored), session);
    EXPECT_TRUE(restored->GetUndoEngine()->CanUndo());
    EXPECT_TRUE(QFileInfo::exists(LockOf(session)));
    EXPECT_TRUE(provider.GetCache().GetPushedPaths().empty());
}

TEST_F(WorkspaceControllerProviderTest, APushedDocumentWhoseSessionCannotBeSavedStaysCached)
{
    SetPreloading(false);
    BusPeer peer;
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::string a = Image("a", 1);
    const SP<DovizIded::IDovizIded> document = Open(provider, a);
    Edit(document);
    // The session folder is replaced by a file, so that the session cannot be written.
    const std::string session = SessionOf(document);
    ASSERT_TRUE(QDir(SessionFolder(session)).removeRecursively());
    // A file with the folder's name also keeps the folder from being created again when the
    // session is saved.
    QFile blocker(SessionFolder(session));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    emit peer.push();
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{a});
    // Size 0 asks for all that can be dropped; a document whose edits are not on disk must outlast
    // it.
    provider.GetCache().Cleanup(0, {});
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{a});
    emit peer.pop();
    const SP<DovizIded::IDovizIded> back = Open(provider, a);
    EXPECT_EQ(back.get(), document.get());
    EXPECT_TRUE(back->GetUndoEngine()->CanUndo());
    QFile::remove(SessionFolder(session));
}

// The document saved under another name is pushed aside and comes back as it was, with its history and by
// its new name, although the preload thread read the file it wrote while it took that name: the preload's
// document of the file neither stands in for it in the cache nor is what its session is saved from.
TEST_F(WorkspaceControllerProviderTest, APushedDocumentComesBackAsItWasWhateverThePreloadReadOfItsFile)
{
    BusPeer peer;
    HeldBackProvider provider;
    const std::vector<std::string> files = Images(3);
    const SP<DovizIded::IDovizIded> document = Open(provider, files[0]);
    Edit(document);
    const std::string session = SessionOf(document);

    DovizIded::SettingsSave savedAs = document->GetIOEngine().GetSettingsSave();
    // Brought to the platform's form because it is compared as text, both with the path being
    // preloaded and with the names the cache returns.
    const std::string written = GetPlatformFileName(
        QFileInfo(QString::fromStdString(files[0])).absolutePath().toStdString() + "/saved_as.png");
    savedAs.path = written;
    // Save writes the file, but the provider hears of the new name only through OnFileSaved below;
    // until then the written file looks like any other in the folder.
    ASSERT_EQ(document->GetIOEngine().Save(savedAs), DovizIded::IDovizIdedIOEngine::SAVE_OK);
    // The folder's new list, read as the file appeared, still shows the file the document was opened from:
    // the file written is ahead of it and the preload thread reads it.
    provider.heldBack = written;
    // With index 0 of these four the queue is files[2], files[0], written, files[1], so the
    // written file is the first one ahead.
    emit peer.fileListChanged({files[0], written, files[1], files[2]}, 0);
    // Makes sure that the read has begun before the document takes the file's name, which is the
    // order under test.
    ASSERT_TRUE(WaitFor([&] { return provider.reading.load(); }));
    provider.OnFileSaved(QString::fromStdString(written));
    // Checked before Release, while the read still stands at the gate: OnFileSaved has returned
    // without waiting for it.
    EXPECT_FALSE(provider.read.load()) << "the new name waited for the preload's read";
    provider.Release();
    ASSERT_TRUE(WaitFor([&] { return provider.read.load(); }));
    // The pass has ended once the thread has taken a queue again.
    emit peer.fileListChanged({written, files[1], files[2]}, 0);
    ASSERT_TRUE(WaitFor([&] { return provider.GetQueue().empty(); }));

    EXPECT_EQ(provider.GetCache().GetCurrentPath(), written);
    // Compares the objects themselves: the document created by the preload for the same path must
    // not have taken this place.
    EXPECT_EQ(provider.GetCache().Find(written), document);
    EXPECT_EQ(provider.GetCache().GetSessionId(written), session);

    emit peer.push();
    EXPECT_TRUE(WaitFor([&] { return provider.GetQueue().empty(); }));
    emit peer.pop();
    ASSERT_EQ(peer.opened, QStringList{QString::fromStdString(written)});
    const SP<DovizIded::IDovizIded> back = Open(provider, written);
    EXPECT_EQ(SessionOf(back), session);
    EXPECT_TRUE(back->GetUndoEngine()->CanUndo()) << "the history comes back";
    EXPECT_EQ(GetPlatformFileName(back->GetIOEngine().GetSettingsSave().path), written);
}

// While a document is aside or coming back, the preload thread leaves its file alone, whatever queue the
// film strip sent before.
TEST_F(WorkspaceControllerProviderTest, ThePreloadThreadLeavesThePushedAndTheReturningDocumentsFilesAlone)
{
    BusPeer peer;
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::vector<std::string> files = Images(4);
    const SP<DovizIded::IDovizIded> document = Open(provider, files[1]);
    Edit(document);
    const std::string session = SessionOf(document);
    emit peer.push();
    // The same provider goes through both states in turn: first the document is aside, then it has
    // been popped but not opened yet.
    for (const bool popped : {false, true}) {
        SCOPED_TRACE(popped);
        if (popped)
            emit peer.pop();
        // At files[0] the queue is [files[3], files[0], files[1], files[2]]: files[1] is ahead.
        emit peer.fileListChanged(files, 0);
        // files[2] comes after files[1] in the queue, so its presence shows that the pass went
        // past files[1] and had its chance to read it.
        EXPECT_TRUE(WaitFor([&] { return provider.GetCache().Find(files[2]) != nullptr; }));
        // Once this second list has been taken, the pass over the first is over. In the second
        // round this matters more, as files[2] may be cached already.
        emit peer.fileListChanged(files, 0);
        EXPECT_TRUE(WaitFor([&] { return provider.GetQueue().empty(); }));
        EXPECT_EQ(provider.GetCache().Find(files[1]), document);
        EXPECT_EQ(provider.GetCache().GetSessionId(files[1]), session);
    }
    const SP<DovizIded::IDovizIded> back = Open(provider, files[1]);
    EXPECT_EQ(back, document);
    EXPECT_EQ(SessionOf(back), session);
    EXPECT_TRUE(back->GetUndoEngine()->CanUndo());
}

// A pushed document is kept live while it is aside, its session saved all the same, and no cleanup lets it
// go, nor the one coming back; it comes back itself, its history and frames with it. When the temporary
// documents folder has moved meanwhile (its session folder copied to the new place), its saved session is
// read there instead.
TEST_F(WorkspaceControllerProviderTest, APushedDocumentComesBackLiveUnlessItsFolderMoved)
{
    SetPreloading(false);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "temporary folder moved" : "temporary folder kept");
        BusPeer peer;
        WorkspaceControllerProvider provider(false, nullptr, false);
        const std::string a = Image("a", 1);
        const SP<DovizIded::IDovizIded> document = Open(provider, a);
        Edit(document);
        const std::string session = SessionOf(document);
        const QString sessionFile =
            QString::fromStdString(session + DovizIded::Settings::SAVE_PROPERTY_EXTENTION);

        emit peer.push();
        EXPECT_TRUE(QFileInfo::exists(SessionFolder(session) + "/" + sessionFile)) << "saved for safety";
        provider.GetCache().Cleanup(0, {});
        EXPECT_EQ(provider.GetCache().Find(a), document);

        if (moved) {
            // Taken before the setting changes: SessionFolder follows the current setting, so the
            // same call gives the new place afterwards.
            const QDir from(SessionFolder(session));
            Testing::MainSettings().SetString(RudidUtil::Settings::TEMP_DIR_PATH,
                                              m_folder.filePath("moved").toStdString());
            ASSERT_TRUE(QDir().mkpath(SessionFolder(session)));
            for (const QString& name : from.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from.filePath(name), SessionFolder(session) + "/" + name));
        }
        emit peer.pop();
        provider.GetCache().Cleanup(0, {});
        // After a move the live document still belongs to the old folder, so the cache no longer
        // offers it for this path.
        EXPECT_EQ(provider.GetCache().Find(a) == document, !moved);

        const SP<DovizIded::IDovizIded> back = Open(provider, a);
        // The test holds the first document throughout, so a different address does mean a
        // document built from the saved session, with the same id and history.
        EXPECT_EQ(back == document, !moved);
        EXPECT_EQ(SessionOf(back), session);
        EXPECT_TRUE(back->GetUndoEngine()->CanUndo());
        // Both paths are cleaned first, so that a trailing separator makes no difference.
        EXPECT_EQ(
            QDir::cleanPath(QString::fromStdString(back->GetIOEngine().GetSessionFolder().utf8string())),
            QDir::cleanPath(SessionFolder(session)));
        EXPECT_TRUE(QFileInfo::exists(LockOf(session)));
        // The setting is put back for the next round, because SetUp runs once for the whole test
        // and not for each round.
        Testing::MainSettings().SetString(RudidUtil::Settings::TEMP_DIR_PATH,
                                          m_folder.filePath("temp").toStdString());
    }
}

// Records the usage-statistics events it is sent.
class StatisticsRecorder : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    // Recorded like an ordinary event, without dropping repeats, so a test sees each call made.
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        TrackEventString(name, parameters);
    }
    void ResetCache() override {}

    std::vector<std::pair<std::string, DovizIded::ParamListString>> events;
};

TEST_F(WorkspaceControllerProviderTest, OpeningReportsTheFileAndAPictureIsKnownByItsNewName)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    SetPreloading(false);
    // Declared before the provider, which keeps its address, and so destroyed after it.
    StatisticsRecorder recorder;
    WorkspaceControllerProvider provider(false, &recorder, true);
    EXPECT_EQ(provider.GetStatisticsEventHandler(), &recorder);

    const std::string a = Image("a", 1);
    Open(provider, a);
    ASSERT_EQ(recorder.events.size(), 1U);
    EXPECT_EQ(recorder.events[0].first, Statistics::NAME_FILE_OPENED);
    const DovizIded::ParamListString& parameters = recorder.events[0].second;
    const auto value = [&](const std::string& key) {
        const auto found = parameters.find(key);
        // The marker tells an absent key from one reported with an empty value.
        return found != parameters.end() ? found->second : std::string("<missing>");
    };
    EXPECT_EQ(value(Statistics::KEY_FILE_EXTENSION), "png");
    // The image is 64 by 48, so these are not its pixel sizes: both sides are expected to be
    // reported as 500.
    EXPECT_EQ(value(Statistics::KEY_WIDTH), "500");
    EXPECT_EQ(value(Statistics::KEY_HEIGHT), "500");
    EXPECT_EQ(value(Statistics::KEY_OPENING_TYPE), Statistics::VAL_TYPE_NEW);
    // Whole kilobytes, rounded down: 2500 bytes give 2, and a file under 1024 bytes gives 0.
    EXPECT_EQ(value(Statistics::KEY_SIZE),
              std::to_string(QFileInfo(QString::fromStdString(a)).size() / 1024));

    QPixmap picture(WIDTH, HEIGHT);
    picture.fill(Qt::red);
    const std::string name = m_folder.filePath("Image_1.png").toStdString();
    // No file is written under this name: the picture comes from the pixmap, and the path only
    // names the document and its place in the cache.
    const SP<DovizIded::IDovizIded> pasted =
        provider.GetCore(ioPath(name), std::string(), picture, DovizIded::ImageSourcePaste);
    EXPECT_EQ(pasted->GetIOEngine().GetFileName().utf8string(), name);
    EXPECT_EQ(pasted->GetIOEngine().GetImageSource(), DovizIded::ImageSourcePaste);
    EXPECT_EQ(provider.GetCache().GetCurrentPath(), name);
    // The second opening added one event of its own.
    EXPECT_EQ(recorder.events.size(), 2U);
}

TEST_F(WorkspaceControllerProviderTest, WithTheCoreCacheDisabledNothingIsPreloadedButOpeningCaches)
{
    SetPreloading(false);
    const std::vector<std::string> files = Images(4);
    WorkspaceControllerProvider provider(false, nullptr, false);
    const SP<DovizIded::IDovizIded> first = Open(provider, files[0]);
    provider.OnFileListChanged(files, 0);
    // The queue stays where it was put: no thread takes it.
    EXPECT_EQ(provider.GetQueue().size(), 4U);
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{files[0]});
    // Getting the same object back shows that an explicit opening uses the cache even though
    // preloading is off.
    EXPECT_EQ(Open(provider, files[0]).get(), first.get());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "WorkspaceControllerProviderTest.moc"
