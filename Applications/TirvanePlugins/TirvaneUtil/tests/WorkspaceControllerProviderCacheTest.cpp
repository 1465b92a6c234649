/*
 * Exercises the cache behind WorkspaceControllerProvider against real files: which documents stay
 * cached, which session folder holds a lock file, and what is left on disk and in the settings
 * once a provider is gone. The tests open or load images through the fixture's helpers, then
 * compare the cache's answers with the folders and locks. Destroying a provider stands for the end
 * of a run, so checks of that state sit after an inner scope. Settings and session folders outlive
 * the provider, which lets a later provider pick up what an earlier one stored.
 */
#include "WorkspaceControllerProviderTestSupport.h"

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerProperty.h>

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Cache = WorkspaceControllerProvider::Cache;
using Testing::AsSet;
using Testing::CurrentSessionKey;
using Testing::MainSettings;
using Testing::SessionIndexKey;

// Preloading is switched off for these tests because many of them compare the exact list of cached
// paths. Only documents that a test opens or loads itself may then appear there.
class WorkspaceControllerProviderCacheTest : public Testing::ProviderFixture
{
protected:
    void SetUp() override
    {
        Testing::ProviderFixture::SetUp();
        SetPreloading(false);
    }
};

// Covers the plain switch from one unedited document to another: lock, folder, cache entry and
// session id of the first all go, and the second takes over as current.
TEST_F(WorkspaceControllerProviderCacheTest, SwitchingDocumentsMovesTheLockAndDeletesThePreviousFolder)
{
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::string a = Image("a", 1);
    const std::string b = Image("b", 2);

    const std::string sessionA = SessionOf(Open(provider, a));
    // Fatal on purpose, since the lock and folder paths below are built from this id and would be
    // meaningless with an unusable one.
    ASSERT_TRUE(Cache::IsUsableSessionId(sessionA));
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    // The lock file holds the id of the owning process as decimal text, so the content is compared
    // and not just the file's existence.
    EXPECT_EQ(Read(LockOf(sessionA)), pid);

    const std::string sessionB = SessionOf(Open(provider, b));
    EXPECT_FALSE(QFileInfo::exists(LockOf(sessionA)));
    EXPECT_FALSE(QFileInfo::exists(SessionFolder(sessionA)));
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{b});
    // An empty string is how the cache reports that it knows no session for a path.
    EXPECT_EQ(provider.GetCache().GetSessionId(a), std::string());
    EXPECT_EQ(Read(LockOf(sessionB)), pid);
    EXPECT_EQ(provider.GetCache().GetCurrentPath(), b);
}

// Two cases where releasing the old document cannot simply follow its cache entry or always delete
// its folder.
TEST_F(WorkspaceControllerProviderCacheTest, SwitchingAwayNeverLeavesALockOrDeletesTheNewDocumentsFolder)
{
    const std::string a = Image("a", 1);
    const std::string b = Image("b", 2);
    {
        // The current document was forgotten (changed outside): its lock still goes with the switch.
        WorkspaceControllerProvider provider(false, nullptr, false);
        const std::string session = SessionOf(Open(provider, a));
        // The reset happens between the two opens, so the switch has to find the old lock without
        // the path's cache entry.
        provider.OnResetWorkspaceControllerCache(a);
        Open(provider, b);
        EXPECT_FALSE(QFileInfo::exists(LockOf(session)));
    }
    {
        // The new document was opened in the previous one's session folder: the folder is its now.
        WorkspaceControllerProvider provider(false, nullptr, false);
        const std::string session = SessionOf(Open(provider, a));
        // The third argument asks for a particular session, here the one the current document is
        // using. Deleting the old folder on the switch would then remove the new document's own
        // data, so both folder and lock must survive.
        EXPECT_EQ(SessionOf(Open(provider, b, session)), session);
        EXPECT_TRUE(QFileInfo(SessionFolder(session)).isDir());
        EXPECT_TRUE(QFileInfo::exists(LockOf(session)));
    }
}

// Pushing a document changes what a switch does: its lock outlasts the opening of another document
// and goes only when the provider is destroyed. The loop runs once with the pushed document still
// the last one opened and once with another opened after it.
TEST_F(WorkspaceControllerProviderCacheTest, APushedDocumentsFolderStaysLockedUntilTheRunEnds)
{
    const std::string a = Image("a", 1);
    const std::string b = Image("b", 2);
    for (const bool openAnother : {false, true}) {
        SCOPED_TRACE(openAnother);
        std::string pushed;
        std::string other;
        {
            WorkspaceControllerProvider provider(false, nullptr, false);
            pushed = SessionOf(Open(provider, a));
            // Without this call, opening b below would drop the first lock at once, as in the
            // plain switching test.
            provider.OnPushWorkspaceController();
            EXPECT_TRUE(QFileInfo::exists(LockOf(pushed)));
            if (openAnother) {
                other = SessionOf(Open(provider, b));
                EXPECT_TRUE(QFileInfo::exists(LockOf(pushed)));
                EXPECT_TRUE(QFileInfo::exists(LockOf(other)));
            }
        }
        // Checked after the inner scope because it is the provider's destruction that releases the
        // lock.
        EXPECT_FALSE(QFileInfo::exists(LockOf(pushed)));
        // At the end a pushed folder is one more unused folder; the current one is kept.
        EXPECT_EQ(QFileInfo(SessionFolder(pushed)).isDir(), !openAnother);
        if (openAnother) {
            EXPECT_TRUE(QFileInfo(SessionFolder(other)).isDir());
        }
    }
}

// Saved under another name, the open document is cached and locked under the file it wrote; the file it
// was opened from then opens as a document of its own, from disk. An export leaves the cache alone.
TEST_F(WorkspaceControllerProviderCacheTest, ADocumentSavedUnderAnotherNameIsCachedByTheFileItWrote)
{
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::string a = Image("a", 1);
    const SP<DovizIded::IDovizIded> document = Open(provider, a);
    const std::string session = SessionOf(document);

    // The two saves below differ only in their target path and in rememberTarget. With the flag
    // false, the later OnFileSaved call must leave the current path at the original file.
    DovizIded::SettingsSave exported = document->GetIOEngine().GetSettingsSave();
    exported.path = QFileInfo(QString::fromStdString(a)).absolutePath().toStdString() + "/exported.png";
    exported.rememberTarget = false;
    ASSERT_EQ(document->GetIOEngine().Save(exported), DovizIded::IDovizIdedIOEngine::SAVE_OK);
    provider.OnFileSaved(QString::fromStdString(exported.path));
    EXPECT_EQ(provider.GetCache().GetCurrentPath(), a);

    DovizIded::SettingsSave savedAs = document->GetIOEngine().GetSettingsSave();
    savedAs.path = QFileInfo(QString::fromStdString(a)).absolutePath().toStdString() + "/a_1.png";
    ASSERT_EQ(document->GetIOEngine().Save(savedAs), DovizIded::IDovizIdedIOEngine::SAVE_OK);
    provider.OnFileSaved(QString::fromStdString(savedAs.path));
    // The cache is keyed by the platform form of a path, so the expected key is converted before
    // it is compared.
    const std::string written = GetPlatformFileName(savedAs.path);
    EXPECT_EQ(provider.GetCache().GetCurrentPath(), written);
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{written});
    // Only the key moves from the old path to the new one; the session id and its lock stay with
    // the same document.
    EXPECT_EQ(provider.GetCache().GetSessionId(written), session);
    EXPECT_EQ(Read(LockOf(session)), QByteArray::number(QCoreApplication::applicationPid()));

    // The original path no longer has a cache entry, so opening it must yield a different document
    // in a different session, even though the first one is still held here.
    const SP<DovizIded::IDovizIded> reopened = Open(provider, a);
    EXPECT_NE(reopened, document);
    EXPECT_NE(SessionOf(reopened), session);
}

// With this provider setup an edited document is not handed out again when its own path is
// reopened. A fresh one is made, and the lock must follow it although the path has not changed.
TEST_F(WorkspaceControllerProviderCacheTest, ReopeningAnEditedCurrentDocumentTakesTheLockToItsNewSession)
{
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::string a = Image("a", 1);
    SP<DovizIded::IDovizIded> first = Open(provider, a);
    Edit(first);
    const std::string oldSession = SessionOf(first);

    const SP<DovizIded::IDovizIded> second = Open(provider, a);
    // The first document is still held at this point, so its address cannot have been reused and
    // differing pointers really mean two objects.
    EXPECT_NE(second.get(), first.get());
    const std::string newSession = SessionOf(second);
    // Were the ids equal, the next two expectations would contradict each other about one and the
    // same lock file.
    ASSERT_NE(newSession, oldSession);
    EXPECT_TRUE(QFileInfo::exists(LockOf(newSession)));
    EXPECT_FALSE(QFileInfo::exists(LockOf(oldSession)));
}

TEST_F(WorkspaceControllerProviderCacheTest, CleanupWithNothingKeptLeavesOnlyTheCurrentDocument)
{
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::vector<std::string> files = Images(3);
    Open(provider, files[0]);
    Load(provider, files[1]);
    Load(provider, files[2]);
    ASSERT_EQ(provider.GetCache().GetCachedPaths().size(), 3U);

    // The first argument is the size already in use and the second the paths to keep. The current
    // document survives without being listed, and the returned total of 0 does not include it.
    EXPECT_EQ(provider.GetCache().Cleanup(0, {}), 0U);
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{files[0]});
    // A document let go without keepEditedDocuments is forgotten with its session id and size.
    EXPECT_EQ(provider.GetCache().GetSessionId(files[1]), std::string());
    EXPECT_EQ(provider.GetCache().GetRecordedSize(files[1]), 0U);
}

// A document can be dropped from the cache while someone still holds it, and the same path can be
// loaded again meanwhile. Making the held document current must win over the newer cache entry.
TEST_F(WorkspaceControllerProviderCacheTest, ADocumentLetGoBeforeItBecameCurrentIsCachedAndLockedAgain)
{
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::string a = Image("a", 1);
    const std::string b = Image("b", 2);
    Open(provider, a);
    // b is made, and a cleanup of the preload thread lets it go before it is handed out.
    const SP<DovizIded::IDovizIded> document = Load(provider, b);
    // The local pointer keeps the document alive after the cache has let it go, which is what
    // allows it to be made current later.
    provider.GetCache().Cleanup(0, {});
    ASSERT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{a});

    // A later preload pass loads b again, in a session of its own.
    const SP<DovizIded::IDovizIded> reloaded = Load(provider, b);
    ASSERT_NE(SessionOf(reloaded), SessionOf(document));

    // Passing the document itself matters, because a lookup by path would find the reloaded one.
    // The entry for b, its session id and the lock all have to switch to the document given here,
    // and a is dropped as the previous one.
    provider.GetCache().SetCurrentPath(b, document);
    EXPECT_EQ(provider.GetCache().GetCachedPaths(), std::vector<std::string>{b});
    EXPECT_EQ(provider.GetCache().Find(b).get(), document.get());
    EXPECT_EQ(provider.GetCache().GetSessionId(b), SessionOf(document));
    EXPECT_TRUE(QFileInfo::exists(LockOf(SessionOf(document))));
    EXPECT_FALSE(QFileInfo::exists(LockOf(SessionOf(reloaded))));
}

// The keep list is ordered by importance, so eviction starts with ahead2, then takes ahead1, then
// behind. The current document is listed but is never evicted, and a listed path that is not
// cached is passed over.
TEST_F(WorkspaceControllerProviderCacheTest, OverBudgetTheKeepListIsEvictedFromItsBack)
{
    const std::vector<std::string> files = Images(5);
    const std::string& behind = files[0];
    const std::string& current = files[1];
    const std::string& ahead1 = files[2];
    const std::string& notCached = files[3];
    const std::string& ahead2 = files[4];
    const std::vector<std::string> keep = {behind, current, ahead1, notCached, ahead2};

    struct Case
    {
        const char* name;
        // The start size less the budget, as a function of the recorded sizes of behind, ahead1, ahead2.
        std::function<std::int64_t(std::int64_t, std::int64_t, std::int64_t)> overBudget;
        std::set<std::string> left;
    };
    // Take sizes 10, 20 and 30 for behind, ahead1 and ahead2. One byte over starts at budget - 59,
    // so keeping all gives budget + 1 and dropping ahead2 is enough. The third case starts at
    // budget - 29: without ahead2 the total is still budget + 1, so ahead1 goes too and budget -
    // 19 remains. In the last case the start alone exceeds the budget, so everything but the
    // current document goes.
    const std::vector<Case> cases = {
        {"within budget",
         [](auto b, auto a1, auto a2) { return -(b + a1 + a2); },
         {behind, current, ahead1, ahead2}},
        {"one byte over",
         [](auto b, auto a1, auto a2) { return 1 - (b + a1 + a2); },
         {behind, current, ahead1}},
        {"over by the second ahead and one byte",
         [](auto b, auto a1, auto) { return 1 - (b + a1); },
         {behind, current}},
        {"far over", [](auto, auto, auto) { return 1; }, {current}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceControllerProvider provider(false, nullptr, false);
        Open(provider, current);
        for (const std::string& path : {behind, ahead1, ahead2})
            Load(provider, path);
        Cache& cache = provider.GetCache();
        const auto size = [&](const std::string& path) {
            // Signed, because the cases subtract these sizes and most results are negative. A size
            // of zero would break the table, since evicting that document would free nothing.
            const std::int64_t recorded = static_cast<std::int64_t>(cache.GetRecordedSize(path));
            EXPECT_GT(recorded, 0);
            return recorded;
        };
        const std::int64_t start = static_cast<std::int64_t>(WorkspaceControllerProvider::CACHE_BUDGET) +
                                   c.overBudget(size(behind), size(ahead1), size(ahead2));
        // The value is cast to unsigned for Cleanup, where a negative start would turn into a huge
        // one.
        ASSERT_GE(start, 0);
        const std::uint64_t total = cache.Cleanup(static_cast<std::uint64_t>(start), keep);
        EXPECT_EQ(AsSet(cache.GetCachedPaths()), c.left);
        // When the start is already above the budget, eviction cannot bring the total below it, so
        // the start itself is the bound.
        EXPECT_LE(total, std::max<std::uint64_t>(WorkspaceControllerProvider::CACHE_BUDGET, start));
    }
}

// Runs three providers in turn on the same settings: the first stores the edited sessions, the
// second reads them back, and the third reads an index written by hand.
TEST_F(WorkspaceControllerProviderCacheTest, SessionIndexRoundTripSkipsGoneAndUnusableSessions)
{
    const std::vector<std::string> files = Images(3);
    std::vector<std::string> sessions;
    {
        WorkspaceControllerProvider provider(true, nullptr, false);
        Edit(Open(provider, files[0]));
        for (int i = 1; i < 3; ++i)
            Edit(Load(provider, files[i]));
        // The ids are collected while the provider still exists; afterwards only the settings and
        // the folders can confirm them.
        for (const std::string& path : files)
            sessions.push_back(provider.GetCache().GetSessionId(path));
    }
    ASSERT_FALSE(MainSettings().GetString(SessionIndexKey(), std::string()).empty());
    EXPECT_EQ(MainSettings().GetString(CurrentSessionKey(), std::string()), sessions[0]);
    for (const std::string& session : sessions)
        EXPECT_TRUE(QFileInfo(SessionFolder(session)).isDir()) << session;
    // Leaves an index entry whose folder is gone, which the next provider must treat as unknown.
    ASSERT_TRUE(QDir(SessionFolder(sessions[2])).removeRecursively());

    {
        WorkspaceControllerProvider provider(true, nullptr, false);
        // Asked before any document is opened, so the answers can only come from the stored index.
        EXPECT_EQ(provider.GetCache().GetSessionId(files[0]), sessions[0]);
        EXPECT_EQ(provider.GetCache().GetSessionId(files[1]), sessions[1]);
        EXPECT_EQ(provider.GetCache().GetSessionId(files[2]), std::string());
        // The remembered session brings the edits back.
        const SP<DovizIded::IDovizIded> restored = Open(provider, files[1]);
        EXPECT_EQ(SessionOf(restored), sessions[1]);
        // The undo step was made in the previous run, so it can only be here if the session was
        // restored rather than the image loaded afresh.
        EXPECT_TRUE(restored->GetUndoEngine()->CanUndo());
    }

    // Entries whose session id cannot name a folder of its own are skipped; the others are read.
    ASSERT_TRUE(QDir().mkpath(SessionFolder("good")));
    Core::Property root("cache");
    root.MakeContainer();
    {
        const SP<RudidUtil::ISerializerCollection> items =
            RudidUtil::SerializerProperty::Create(root)->CreateCollection("items");
        // The first three ids resolve to directories that exist, so a mere existence check would
        // accept them: \"..\" leads to the parent, while \".\" and \"good/..\" lead to the folder
        // holding the sessions. The valid entry comes last to show that reading goes on after a
        // rejected one.
        for (const auto& entry : std::vector<std::pair<std::string, std::string>>{{"/parent.png", ".."},
                                                                                  {"/self.png", "."},
                                                                                  {"/nested.png", "good/.."},
                                                                                  {"/good.png", "good"}}) {
            const SP<RudidUtil::ISerializer> item = items->AddElement();
            item->WriteString("name", entry.first);
            item->WriteString("sid", entry.second);
        }
    }
    Core::DataOutputString text;
    Core::PropertySerializer::Serialize(root, text, true);
    // Written after the second provider has ended, so that its own end-of-run state cannot replace
    // this index, and before the third one is built to read it.
    MainSettings().SetString(SessionIndexKey(), text.GetString());
    WorkspaceControllerProvider provider(true, nullptr, false);
    for (const char* path : {"/parent.png", "/self.png", "/nested.png"})
        EXPECT_EQ(provider.GetCache().GetSessionId(path), std::string()) << path;
    EXPECT_EQ(provider.GetCache().GetSessionId("/good.png"), "good");
}

// Goes through the four combinations of showing the last session and resetting the open file. Only
// the setting decides whether the folder stays; the reset must make no difference.
TEST_F(WorkspaceControllerProviderCacheTest, EndOfRunKeepsTheCurrentFolderOnlyWhileTheLastSessionIsShown)
{
    // The open file may have been reset (changed outside) during the run: its document still works in
    // its folder, which is the last session.
    for (const auto& [show, resetOpenFile] :
         std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(testing::Message() << "show " << show << ", reset " << resetOpenFile);
        MainSettings().SetBool(RudidUtil::Settings::SHOW_LAST_SESSION, show);
        // Another instance's folder, locked, and a folder nobody locks.
        ASSERT_TRUE(QDir().mkpath(SessionFolder("foreign")));
        QFile foreignLock(LockOf("foreign"));
        ASSERT_TRUE(foreignLock.open(QIODevice::WriteOnly));
        foreignLock.write("1");
        foreignLock.close();
        ASSERT_TRUE(QDir().mkpath(SessionFolder("stale")));

        std::string session;
        {
            WorkspaceControllerProvider provider(false, nullptr, false);
            session = SessionOf(Open(provider, Image("a", 1)));
            if (resetOpenFile)
                provider.OnResetWorkspaceControllerCache(Image("a", 1));
        }
        // The folder's fate follows the setting, while the lock below is released in both cases.
        EXPECT_EQ(QFileInfo(SessionFolder(session)).isDir(), show);
        EXPECT_FALSE(QFileInfo::exists(LockOf(session)));
        // The id is stored even when the folder has been deleted, so a stored current session does
        // not imply that its folder exists.
        EXPECT_EQ(MainSettings().GetString(CurrentSessionKey(), std::string()), session);
        EXPECT_TRUE(QFileInfo::exists(LockOf("foreign")));
        EXPECT_FALSE(QFileInfo::exists(SessionFolder("stale")));
        // Rounds with the setting on leave the folder behind; removing it gives the next round a
        // clean start.
        QDir(SessionFolder(session)).removeRecursively();
    }
}

TEST_F(WorkspaceControllerProviderCacheTest, OnlyPlainNamesAreSessionIds)
{
    // Only the exact names \".\" and \"..\" are refused, so a leading dot as in \".hidden\" is
    // fine. The last id needs its explicit length of 3: built from the literal alone it would stop
    // at the NUL and become the usable id \"a\".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"abc123", true}, {".hidden", true}, {"", false},
        {".", false},     {"..", false},     {"a/b", false},
        {"a\\b", false},  {"/abs", false},   {std::string("a\0b", 3), false},
    };
    WorkspaceControllerProvider provider(false, nullptr, false);
    const std::string a = Image("a", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Cache::IsUsableSessionId(c.first), c.second);
        if (!c.second && !c.first.empty()) {
            // The bad id must be refused before anything is cached, which also lets one provider
            // serve all the rounds and the successful open after the loop.
            EXPECT_THROW(Open(provider, a, c.first), std::invalid_argument);
            EXPECT_TRUE(provider.GetCache().GetCachedPaths().empty());
        }
    }
    // A stored session is reopened by its name.
    const std::string session = SessionOf(Open(provider, a, "kept-session"));
    EXPECT_EQ(session, "kept-session");
    EXPECT_TRUE(QFileInfo::exists(LockOf(session)));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
