/*
 * Runs the preview request manager against real JPEG files in a temporary folder and a source that
 * records what is stored and deleted. Requesters register a name, path and size, the test waits
 * while events run, and then it compares the recorded deliveries with the expected modes, sizes or
 * colours. A decoded result passes through the memory cache and reaches the source later, in
 * batches. Checks made right after registering, before events run, therefore see only what the
 * cache answered at once.
 */
#include "PreviewTestSupport.h"

#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

using Mode = RudidUtil::IPreviewRequester::Mode;
using Testing::RecordingRequester;
using Testing::RecordingSource;

// The decodes share the machine with whatever else runs: on a loaded one the first few, with the
// workers' own start, took longer than the usual bound of the tests.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 90000)
{
    return Testing::WaitFor(condition, timeoutMs);
}

// The cache pointer owns the manager, and the raw pointer is only a view of it for calls outside
// the cache interface. Members are destroyed in reverse order, so the manager's owner goes before
// the fixture's hold on the source and before the folder with the pictures.
class PreviewRequestManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        m_source = std::make_shared<RecordingSource>();
        m_cache = PreviewRequestManager::Create(m_source);
        m_manager = dynamic_cast<PreviewRequestManager*>(m_cache.get());
        ASSERT_NE(m_manager, nullptr);
    }

    ioPath Plain(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a path. The picture gets no embedded thumbnail, so its decode has no
        // preliminary result.
        EXPECT_TRUE(Testing::WriteJpeg(path, Testing::ColumnImage(400, 300)));
        return ioPath(path.toStdString());
    }

    ioPath PathOf(const QString& name) const { return ioPath(m_folder.filePath(name).toStdString()); }

    // Sums over the batches, so the count does not depend on how the results were grouped.
    std::size_t AddedItems() const
    {
        std::size_t count = 0;
        for (const auto& batch : m_source->added)
            count += batch.size();
        return count;
    }

    QTemporaryDir m_folder;
    std::shared_ptr<RecordingSource> m_source;
    std::unique_ptr<RudidUtil::ICache> m_cache;
    PreviewRequestManager* m_manager = nullptr;
};

TEST_F(PreviewRequestManagerTest, DeliveriesFollowTheFile)
{
    const QString embedded = m_folder.filePath("embedded.jpg");
    ASSERT_TRUE(Testing::WriteJpeg(embedded, Testing::ColumnImage(400, 300), Testing::ColumnImage(160, 120)));
    const ioPath plain = Plain("plain.jpg");
    QFile broken(m_folder.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();

    struct Case
    {
        ioPath path;
        std::vector<Mode> modes;
    };
    // An embedded thumbnail is delivered first as a preliminary picture and the full decode
    // follows. Without one there is just the final picture, and unreadable content gives a single
    // failure with a null pixmap.
    const std::vector<Case> cases = {
        {ioPath(embedded.toStdString()), {Mode::Preliminary, Mode::Final}},
        {plain, {Mode::Final}},
        {PathOf("broken.jpg"), {Mode::Failed}},
    };
    std::vector<std::unique_ptr<RecordingRequester>> requesters;
    for (const Case& c : cases) {
        requesters.push_back(std::make_unique<RecordingRequester>());
        requesters.back()->RegisterPreviewRequest(QStringLiteral("name"), c.path, 40, 30);
    }
    // A file that does not exist gets no delivery at all, not even a failure. This is checked only
    // after the other requests have finished, so an answer would have had time to arrive.
    RecordingRequester missing;
    missing.RegisterPreviewRequest(QStringLiteral("name"), PathOf("missing.jpg"), 40, 30);

    // The broken file is waited for too, so HasFinal has to count a failure as an ending.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& requester : requesters)
            if (!requester->HasFinal())
                return false;
        return true;
    }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RecordingRequester& requester = *requesters[i];
        EXPECT_EQ(requester.Modes(), cases[i].modes) << cases[i].path.utf8string();
        const QPixmap& last = requester.deliveries.back().second;
        if (cases[i].modes.back() == Mode::Failed)
            EXPECT_TRUE(last.isNull());
        else
            EXPECT_EQ(last.size(), QSize(40, 30));
    }
    EXPECT_TRUE(missing.deliveries.empty());

    // A failed request is released: the same requester is served again.
    requesters[2]->RegisterPreviewRequest(QStringLiteral("name"), Plain("other.jpg"), 20, 20);
    // The count is awaited instead of HasFinal, which the earlier failure has already made true.
    ASSERT_TRUE(WaitFor([&] { return requesters[2]->deliveries.size() == 2; }));
    EXPECT_EQ(requesters[2]->deliveries.back().first, Mode::Final);
    EXPECT_EQ(requesters[2]->deliveries.back().second.size(), QSize(20, 20));
}

TEST_F(PreviewRequestManagerTest, AWithdrawnRequestIsNeverDecoded)
{
    const ioPath withdrawn = Plain("withdrawn.jpg");
    const ioPath kept = Plain("kept.jpg");
    RecordingRequester first;
    first.RegisterPreviewRequest(QStringLiteral("withdrawn"), withdrawn, 40, 30);
    // No events run between the request and its withdrawal, so the request is still waiting when
    // it is taken back.
    first.UnregisterPreviewRequest();
    RecordingRequester second;
    second.RegisterPreviewRequest(QStringLiteral("kept"), kept, 40, 30);

    ASSERT_TRUE(WaitFor([&] { return second.HasFinal() && !m_source->added.empty(); }));
    // The extra time lets a stray decode of the withdrawn file finish and reach the store, where
    // the item count below would show it.
    Testing::RunEventsFor(1500);
    EXPECT_TRUE(first.deliveries.empty());
    ASSERT_EQ(AddedItems(), 1u);
    EXPECT_EQ(m_source->added[0][0].path, kept);
}

TEST_F(PreviewRequestManagerTest, ASecondRequestWhilePendingIsIgnored)
{
    RecordingRequester requester;
    requester.RegisterPreviewRequest(QStringLiteral("a"), Plain("a.jpg"), 40, 30);
    // The two requests differ in size, so the single 40 by 30 delivery shows that the first one
    // was served and the 20 by 20 one dropped.
    requester.RegisterPreviewRequest(QStringLiteral("b"), Plain("b.jpg"), 20, 20);
    ASSERT_TRUE(WaitFor([&] { return requester.HasFinal(); }));
    Testing::RunEventsFor(300);
    ASSERT_EQ(requester.deliveries.size(), 1u);
    EXPECT_EQ(requester.deliveries[0].second.size(), QSize(40, 30));
}

TEST_F(PreviewRequestManagerTest, MemoryCacheServesUnchangedAndDeletedFilesOnly)
{
    const ioPath path = Plain("photo.jpg");
    RecordingRequester decode;
    decode.RegisterPreviewRequest(QStringLiteral("photo"), path, 40, 30);
    ASSERT_TRUE(WaitFor([&] { return decode.HasFinal(); }));

    RecordingRequester cached;
    cached.RegisterPreviewRequest(QStringLiteral("photo"), path, 30, 30);
    // No events have run since the registration, so the picture must have been delivered inside
    // that call. The cache holds a result made for 40 by 30 and still has to answer with the 30 by
    // 30 asked for.
    ASSERT_EQ(cached.Modes(), std::vector<Mode>{Mode::Cached});
    EXPECT_EQ(cached.deliveries[0].second.size(), QSize(30, 30));

    // A changed file is decoded again.
    QFile file(QString::fromStdString(path.utf8string()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moving the time a full hour ahead makes the change visible even where file times are coarse.
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    file.close();
    RecordingRequester changed;
    changed.RegisterPreviewRequest(QStringLiteral("photo"), path, 40, 30);
    // The stale entry must not be delivered in the meantime; the requester waits for the new
    // decode.
    EXPECT_TRUE(changed.deliveries.empty());
    ASSERT_TRUE(WaitFor([&] { return changed.HasFinal(); }));
    EXPECT_EQ(changed.Modes(), std::vector<Mode>{Mode::Final});

    // A deleted file is still served from the cache; a fresh decode is not attempted.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path.utf8string())));
    // The flag asks for a fresh decode besides the cached picture. With the file gone, the cached
    // picture must remain the only delivery.
    RecordingRequester deleted(true);
    deleted.RegisterPreviewRequest(QStringLiteral("photo"), path, 40, 30);
    Testing::RunEventsFor(200);
    EXPECT_EQ(deleted.Modes(), std::vector<Mode>{Mode::Cached});

    // Reset empties the memory cache.
    m_cache->Reset();
    RecordingRequester afterReset;
    afterReset.RegisterPreviewRequest(QStringLiteral("photo"), path, 40, 30);
    // The file is already deleted, so an immediate delivery could come only from the memory cache.
    EXPECT_TRUE(afterReset.deliveries.empty());
}

TEST_F(PreviewRequestManagerTest, CachedResultsReachTheStoreInOneBatch)
{
    std::vector<std::unique_ptr<RecordingRequester>> requesters;
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"}) {
        requesters.push_back(std::make_unique<RecordingRequester>());
        requesters.back()->RegisterPreviewRequest(QString::fromLatin1(name), Plain(QString::fromLatin1(name)),
                                                  40, 30);
    }
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& requester : requesters)
            if (!requester->HasFinal())
                return false;
        return true;
    }));
    // The initializer list form of minmax returns its pair by value, so both times stay valid
    // after this statement.
    const auto [first, last] =
        std::minmax({requesters[0]->lastDelivery, requesters[1]->lastDelivery, requesters[2]->lastDelivery});
    // Delivery to the requesters comes before storage, so the store needs a wait of its own.
    // Deliveries at 0, 200 and 500 ms, for example, spread over 500 ms and must then form one
    // batch of three.
    ASSERT_TRUE(WaitFor([&] { return AddedItems() == 3; }, 5000));
    // Results more than a second apart (a machine under heavy load) are rightly stored in two batches.
    if (last - first < std::chrono::milliseconds(900)) {
        ASSERT_EQ(m_source->added.size(), 1u);
        EXPECT_EQ(m_source->added[0].size(), 3u);
    }
}

// A requester that goes when it gets its cached picture, although it wanted a fresh decode as well: its
// going withdraws the decode, and nothing reaches it afterwards.
TEST_F(PreviewRequestManagerTest, ARequesterMayGoWhenItGetsItsCachedPicture)
{
    // Deletes itself inside the delivery call, so it must be created with new, and the manager
    // must not touch it once that call returns. The counter lives in the test because it has to
    // outlive the object, and it is raised before the deletion since the pointer to it is a
    // member.
    class LeavingRequester : public RecordingRequester
    {
    public:
        explicit LeavingRequester(int* count) : RecordingRequester(true), m_count(count) {}
        void SetPixmap(Mode, const QPixmap&) override
        {
            ++*m_count;
            delete this;
        }

    private:
        int* m_count;
    };

    const ioPath path = Plain("photo.jpg");
    RecordingRequester decode;
    decode.RegisterPreviewRequest(QStringLiteral("photo"), path, 40, 30);
    ASSERT_TRUE(WaitFor([&] { return decode.HasFinal(); }));

    int deliveries = 0;
    (new LeavingRequester(&deliveries))->RegisterPreviewRequest(QStringLiteral("photo"), path, 40, 30);
    EXPECT_EQ(deliveries, 1);
    Testing::RunEventsFor(300);
    EXPECT_EQ(deliveries, 1);
}

TEST_F(PreviewRequestManagerTest, CleanupCacheTouchesTheStoreOnlyForExistingFiles)
{
    m_manager->CleanupCache({PathOf("gone.jpg"), PathOf("also-gone.jpg")});
    EXPECT_TRUE(m_source->deleted.empty());

    const ioPath path = Plain("saved.jpg");
    RecordingRequester decode;
    decode.RegisterPreviewRequest(QStringLiteral("saved"), path, 40, 30);
    ASSERT_TRUE(WaitFor([&] { return decode.HasFinal(); }));
    // Only the existing file is passed on to the store; the missing one is filtered out. The same
    // call must also drop the file from the memory cache, or the last request would be answered at
    // once.
    m_manager->CleanupCache({path, PathOf("gone.jpg")});
    ASSERT_EQ(m_source->deleted.size(), 1u);
    EXPECT_EQ(m_source->deleted[0], std::vector<ioPath>{path});
    RecordingRequester again;
    again.RegisterPreviewRequest(QStringLiteral("saved"), path, 40, 30);
    EXPECT_TRUE(again.deliveries.empty());
}

// Many files asked for at once, then, while their decodes are under way, some requests withdrawn and some
// replaced by a request for another file: every request still pending gets exactly one final thumbnail,
// of the file it last asked for; a withdrawn one gets nothing after its withdrawal.
TEST_F(PreviewRequestManagerTest, WithdrawnAndReplacedRequestsLoseNoDelivery)
{
    constexpr int FILES = 24;
    // Gives each file a colour that identifies it in a thumbnail. File 1 is (37, 141, 171) and its
    // replacement, file 25, is (157, 21, 211), far more than the tolerance of 12 apart, which
    // allows for JPEG and scaling losses.
    const auto colourOf = [](int index) {
        return qRgb((37 * index) % 256, (91 * index + 50) % 256, (151 * index + 20) % 256);
    };
    const auto shows = [](const QPixmap& pixmap, QRgb colour) {
        if (pixmap.isNull())
            return false;
        const QImage image = pixmap.toImage();
        const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
        return std::abs(qRed(middle) - qRed(colour)) <= 12 &&
               std::abs(qGreen(middle) - qGreen(colour)) <= 12 &&
               std::abs(qBlue(middle) - qBlue(colour)) <= 12;
    };
    std::vector<ioPath> paths;
    // Files 0 to 23 serve the first requests, and files 24 to 47 are their possible replacements.
    for (int index = 0; index < 2 * FILES; ++index) {
        QImage picture(1200, 900, QImage::Format_RGB32);
        picture.fill(colourOf(index));
        const QString path = m_folder.filePath(QStringLiteral("f%1.jpg").arg(index));
        ASSERT_TRUE(Testing::WriteJpeg(path, picture));
        paths.emplace_back(path.toStdString());
    }
    std::vector<std::unique_ptr<RecordingRequester>> requesters;
    // The file each requester asked for last (-1: withdrawn), and its deliveries before that.
    std::vector<int> asked(FILES);
    std::vector<std::size_t> before(FILES, 0);
    for (int index = 0; index < FILES; ++index) {
        requesters.push_back(std::make_unique<RecordingRequester>());
        requesters.back()->RegisterPreviewRequest(QString::number(index), paths[index], 40, 30);
        asked[index] = index;
    }
    // Some decodes are under way once the first thumbnail arrives.
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(requesters.begin(), requesters.end(), [](const auto& r) { return r->HasFinal(); });
    }));
    for (int index = 0; index < FILES; ++index) {
        RecordingRequester& requester = *requesters[index];
        // Requests already answered and every third one stay as they are. Of the others, index 4
        // is withdrawn and asks for file 28 instead, while index 5 is only withdrawn.
        if (requester.HasFinal() || index % 3 == 0)
            continue;
        requester.UnregisterPreviewRequest();
        before[index] = requester.deliveries.size();
        if (index % 3 == 1) {
            asked[index] = FILES + index;
            requester.RegisterPreviewRequest(QString::number(index), paths[FILES + index], 40, 30);
        } else {
            asked[index] = -1;
        }
    }
    ASSERT_TRUE(WaitFor([&] {
        for (int index = 0; index < FILES; ++index) {
            if (asked[index] >= 0 && !requesters[index]->HasFinal())
                return false;
            // A replaced request also needs a delivery beyond the count noted at its withdrawal,
            // so an older one cannot end the wait early.
            if (asked[index] >= FILES && requesters[index]->deliveries.size() == before[index])
                return false;
        }
        return true;
    })) << "every pending request answered";
    // Late results of the withdrawn requests would come within the dispatch and decode time.
    Testing::RunEventsFor(300);
    for (int index = 0; index < FILES; ++index) {
        SCOPED_TRACE(index);
        const RecordingRequester& requester = *requesters[index];
        if (asked[index] < 0) {
            EXPECT_EQ(requester.deliveries.size(), before[index]) << "nothing after the withdrawal";
            continue;
        }
        // An untouched request must have exactly one delivery in total, and a replaced one exactly
        // one more than it had at its withdrawal.
        const std::size_t from = asked[index] >= FILES ? before[index] : 0;
        ASSERT_EQ(requester.deliveries.size(), from + 1);
        EXPECT_EQ(requester.deliveries.back().first, Mode::Final);
        EXPECT_EQ(requester.deliveries.back().second.size(), QSize(40, 30));
        // The size is the same for all files, so only the colour can reveal a late result of the
        // file that was asked for first.
        EXPECT_TRUE(shows(requester.deliveries.back().second, colourOf(asked[index])));
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
