/*
 * Drives the preview workers at four levels: the functions that split the CPU budget and compute
 * sizes, Work called directly on the test's own thread, jobs that pass through a worker's queue
 * and callback, and results handed to the manager's Impl. A job carries an id, a ticket and a
 * mode, and comes back as a ThreadWorkerResult with a status, a picture and sometimes a cache
 * frame. Registry, pending cache items and their mutexes belong to the test and reach a worker as
 * pointers, so they have to outlive it. Tests that use a queue also need the event loop to run.
 */
#include "PreviewTestSupport.h"

#include "Utils/PreviewRequester/PreviewRequestManagerImpl.h"
#include "Utils/PreviewRequester/PreviewRequestManagerInternal.h"

#include <ImageQt/Images/ImageUtils.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::RecordingSource;

// Halving is integer division, so the odd budget 9 gives 4 workers. Budgets 0 and 1 would round
// down to none, and the lower bound of one worker keeps requests from waiting for ever.
TEST(PreviewWorkerCountTest, HalfTheCpuBudgetAndAtLeastOne)
{
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {8, 4}, {9, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviewWorkerCount(c.first), c.second) << c.first;
}

// Lanes are the files one worker decodes at the same time. With a budget of 9 there are 4 workers,
// and 9 lanes over 4 workers means one worker with 3 and three with 2. A budget of 3 has a single
// worker, which then takes all 3 lanes.
TEST(PreviewWorkerLanesTest, TheWorkersTogetherDecodeAsManyFilesAsTheBudget)
{
    for (const int cpu : {0, 1, 2, 3, 5, 8, 9, 16}) {
        const int workers = PreviewWorkerCount(cpu);
        int total = 0;
        // Starts above any share a worker can get, so the first worker sets it. For a budget of 0
        // the start is 1, which equals the one lane that must still exist.
        int fewest = cpu + 1;
        int most = 0;
        for (int index = 0; index < workers; ++index) {
            const int lanes = PreviewWorkerLanes(cpu, index);
            total += lanes;
            fewest = std::min(fewest, lanes);
            most = std::max(most, lanes);
        }
        // A budget of 0 still counts as one decode, in line with the minimum of one worker.
        EXPECT_EQ(total, std::max(1, cpu)) << cpu;
        EXPECT_GE(fewest, 1) << cpu;
        // The remainder has to be spread one lane at a time; giving it all to one worker would
        // break this for larger remainders.
        EXPECT_LE(most - fewest, 1) << cpu;
    }
}

TEST(PreviewQueueTest, NewestOrdinaryJobFirstAndRawJobsLast)
{
    // A non-zero deferred value marks the job that has to wait behind the ordinary ones.
    auto job = [](const char* name, int deferred) {
        auto param = std::make_unique<ThreadWorkerParameter>();
        param->idData = QString::fromLatin1(name);
        param->deferred = deferred;
        return param;
    };
    PreviewRequestManagerInternal::Queue queue;
    PreviewRequestManagerInternal::PlaceJob(queue, job("A", 0));
    PreviewRequestManagerInternal::PlaceJob(queue, job("B", 0));
    PreviewRequestManagerInternal::PlaceJob(queue, job("R", 1));
    PreviewRequestManagerInternal::PlaceJob(queue, job("C", 0));
    QString order;
    // Jobs are taken from the back of the queue here. R was placed before C and still comes out
    // last, so its place depends on the deferred value and not on its arrival.
    while (!queue.empty()) {
        order += queue.back()->idData;
        queue.pop_back();
    }
    EXPECT_EQ(order, QStringLiteral("CABR"));
}

// The longer side follows in proportion: 4000x3000 has the factor 160/3000, and 4000 * 160 / 3000
// = 213.3 becomes 213. A picture whose shorter side is already 160 or less, such as 100x50, keeps
// its size and is not enlarged.
TEST(PreviewCacheFrameTest, ShorterSideReducedTo160)
{
    struct Case
    {
        std::uint32_t w, h, expectedW, expectedH;
    };
    const std::vector<Case> cases = {
        {4000, 3000, 213, 160}, {3000, 4000, 160, 213}, {100, 50, 100, 50}, {160, 160, 160, 160}};
    for (const Case& c : cases) {
        Conf::FrameInfo info;
        info.width = c.w;
        info.height = c.h;
        const Conf::FrameInfo size = PreviewCacheFrameSize(info);
        EXPECT_EQ(size.width, c.expectedW) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.expectedH) << c.w << "x" << c.h;
    }
}

// Gives the scaling tests a real resizer, which needs the runtime to be started first because the
// effect factory comes from the core manager.
class PreviewFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        // The last argument is an empty pointer: the effect is created without initial settings,
        // and each test passes its target size to the scaling call instead.
        m_resizer = Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            Proc::SettingsResizer::CLASS_ID, Proc::ImplNames::DEFAULT, SP<IRefCountable>());
        ASSERT_TRUE(m_resizer);
    }
    SP<Proc::IOneInputEffectVideo> m_resizer;
};

// The heights are equal, so 400x100 needs no scaling for a 100x100 target and the test sees the
// crop alone. 300 columns are surplus, 150 on either side, so column x of the result is column 150
// + x of the source.
TEST_F(PreviewFrameTest, AWideImageIsCroppedFromItsCentre)
{
    const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(Testing::ColumnImage(400, 100));
    Conf::FrameInfo target;
    target.width = 100;
    target.height = 100;
    const SP<Proc::IDataVideo> cropped = ScaleAndCrop(target, frame, *m_resizer);
    ASSERT_EQ(cropped->GetFrameInfo()->width, 100u);
    ASSERT_EQ(cropped->GetFrameInfo()->height, 100u);
    const QImage image = Util::ImageUtils::FrameToImage(cropped);
    // Blue holds the source column. The largest value tested is 150 + 99 = 249, below 256, so it
    // does not wrap around and can be compared exactly.
    for (int x : {0, 1, 50, 99})
        EXPECT_EQ(qBlue(image.pixel(x, 50)), 150 + x) << x;
    // The source frame is left as it was.
    EXPECT_EQ(frame->GetFrameInfo()->width, 400u);

    Util::ImageUtils utils;
    // GetPixmap has to arrive at the same size as ScaleAndCrop when given the same frame and
    // target.
    EXPECT_EQ(GetPixmap(target, frame, *m_resizer, utils).size(), QSize(100, 100));
}

// A very long picture is cut to the target's shape before it is scaled: scaling it to cover the target
// first would make a picture of some 10^9 pixels.
TEST_F(PreviewFrameTest, AVeryLongPictureIsCutBeforeItIsScaled)
{
    // At a height of 2 the 4:3 target leaves a cut about 2.7 columns wide, taken from the middle
    // of the 40000.
    const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(Testing::ColumnImage(40000, 2));
    Conf::FrameInfo target;
    target.width = 160;
    target.height = 120;
    const SP<Proc::IDataVideo> preview = ScaleAndCrop(target, frame, *m_resizer);
    ASSERT_EQ(preview->GetFrameInfo()->width, 160u);
    ASSERT_EQ(preview->GetFrameInfo()->height, 120u);
    // Only the middle columns (about 19999 and 20000) are left.
    const QImage image = Util::ImageUtils::FrameToImage(preview);
    // Green is the column divided by 256, so 20000 gives 78, while a cut from the left edge would
    // give 0. The tolerance of 1 covers the rounding in the colour conversion.
    EXPECT_NEAR(qGreen(image.pixel(80, 60)), 20000 / 256, 1);
}

TEST_F(PreviewFrameTest, EmptySizesAreRefused)
{
    const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(Testing::ColumnImage(40, 10));
    Conf::FrameInfo target;
    target.width = 0;
    target.height = 10;
    // One side of zero is enough for the refusal. The exception comes from the call itself, so
    // callers get no empty frame to check for.
    EXPECT_THROW(ScaleAndCrop(target, frame, *m_resizer), std::invalid_argument);
}

// Exposes the work of a worker; its thread stays idle, as nothing is queued.
class TestWorker : public PreviewRequestManagerInternal
{
public:
    using PreviewRequestManagerInternal::PreviewRequestManagerInternal;
    using PreviewRequestManagerInternal::Work;
};

// Lets a test call Work with a job of its own and inspect the returned result together with the
// cache items left in m_pending. Since Work then runs on the test's thread and the queue stays
// empty, the tests read m_pending without taking its mutex.
class PreviewWorkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        m_worker =
            std::make_unique<TestWorker>("Preview requester #9", &m_registry, &m_registryMutex, &m_pending,
                                         &m_pendingMutex, [](const ThreadWorkerResult&) {});
    }

    // The default of 40x30 has the 4:3 shape of the test pictures, so upright ones are scaled
    // without losing an edge.
    ThreadWorkerParameter Job(const QString& path, WorkModeType mode, int width = 40, int height = 30) const
    {
        ThreadWorkerParameter job;
        job.id = 1;
        job.path = ioPath(path.toStdString());
        job.idData = QStringLiteral("name");
        job.width = width;
        job.height = height;
        job.mode = mode;
        return job;
    }

    QTemporaryDir m_folder;
    PreviewRegistry m_registry;
    std::mutex m_registryMutex;
    RudidUtil::IPreviewSimpleSource::CacheItems m_pending;
    std::mutex m_pendingMutex;
    // Declared last so that it is destroyed first: the worker holds pointers to the registry, the
    // pending items and both mutexes above.
    std::unique_ptr<TestWorker> m_worker;
};

// The same file gives different results by mode: with a thumbnail, PreferEmbedded ends with status
// 0 and Full with status 2 and a cache frame. Without a thumbnail PreferEmbedded falls through to
// the full decode and also gives 2. Refresh decodes to status 1 and leaves nothing for the cache.
// Unreadable and missing files both end with 3 and a null picture, not with an exception.
TEST_F(PreviewWorkTest, StatusFollowsTheModeAndTheFile)
{
    const QString embedded = m_folder.filePath("embedded.jpg");
    const QString plain = m_folder.filePath("plain.jpg");
    const QString broken = m_folder.filePath("broken.jpg");
    ASSERT_TRUE(Testing::WriteJpeg(embedded, Testing::ColumnImage(400, 300), Testing::ColumnImage(160, 120)));
    ASSERT_TRUE(Testing::WriteJpeg(plain, Testing::ColumnImage(400, 300)));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();

    struct Case
    {
        QString path;
        WorkModeType mode;
        int status;
        bool cacheFrame;
    };
    const std::vector<Case> cases = {{embedded, PreferEmbedded, 0, false},
                                     {embedded, Full, 2, true},
                                     {embedded, Refresh, 1, false},
                                     {plain, PreferEmbedded, 2, true},
                                     {broken, Full, 3, false},
                                     {m_folder.filePath("missing.jpg"), Full, 3, false}};
    for (const Case& c : cases) {
        const ThreadWorkerResult result = m_worker->Work(Job(c.path, c.mode));
        EXPECT_EQ(result.status, c.status) << c.path.toStdString() << " " << c.mode;
        EXPECT_EQ(static_cast<bool>(result.cacheFrame), c.cacheFrame)
            << c.path.toStdString() << " " << c.mode;
        if (c.status == 3)
            EXPECT_TRUE(result.image.isNull());
        else
            EXPECT_EQ(result.image.size(), QSize(40, 30)) << c.path.toStdString();
    }
    // The pending items add up over the loop; just the two cases that return a cache frame have
    // added one.
    EXPECT_EQ(m_pending.size(), 2u);
}

// The pixel format of the cache item follows the content of the file, so the alpha plane is stored
// where it is needed. PNG is used because JPEG cannot carry alpha.
TEST_F(PreviewWorkTest, CacheItemsAreYuvWithAlphaOnlyForPicturesWithAlpha)
{
    const QString opaque = m_folder.filePath("opaque.png");
    const QString clear = m_folder.filePath("clear.png");
    ASSERT_TRUE(Testing::ColumnImage(400, 300, QImage::Format_RGB32).save(opaque));
    QImage transparent = Testing::ColumnImage(400, 300, QImage::Format_ARGB32);
    // A single transparent pixel gives the picture some real transparency; the other pixels stay
    // opaque.
    transparent.setPixel(0, 0, qRgba(1, 2, 3, 0));
    ASSERT_TRUE(transparent.save(clear));

    const std::vector<std::pair<QString, int>> cases = {{opaque, Proc::PIX_FMT_YUV420P},
                                                        {clear, Proc::PIX_FMT_YUVA420P}};
    for (const auto& c : cases) {
        // Emptied for each case so that index 0 below is the item of the current file.
        m_pending.clear();
        const ThreadWorkerResult result = m_worker->Work(Job(c.first, Full));
        ASSERT_EQ(result.status, 2) << c.first.toStdString();
        ASSERT_EQ(m_pending.size(), 1u);
        EXPECT_EQ(m_pending[0].frame->GetPixelFormat(), c.second) << c.first.toStdString();
        // 400x300 scaled to a shorter side of 160 gives 400 * 160 / 300 = 213.
        EXPECT_EQ(m_pending[0].frame->GetFrameInfo()->width, 213u);
        EXPECT_EQ(m_pending[0].frame->GetFrameInfo()->height, 160u);
        EXPECT_EQ(result.cacheFrame->GetFrameInfo()->width, 213u);
    }
}

TEST_F(PreviewWorkTest, LargeJpegsKeepTheirCacheFrameSizeAndOrientation)
{
    // Large JPEGs are decoded at a reduced scale; the sizes stay those of the whole picture.
    struct Case
    {
        const char* name;
        // Kept at 16 bits because Exiv2 chooses the type of the stored tag from the type assigned
        // to it, and the orientation tag is an unsigned short.
        std::uint16_t orientation;
        std::uint32_t cacheW, cacheH;
    };
    // Orientation 6 asks for a quarter turn, so the 4000x3000 pixels are shown as 3000x4000 and
    // the cache frame becomes 160x213. The delivered picture is 40x30 in both cases because the
    // job asks for that size.
    const std::vector<Case> cases = {{"upright.jpg", 1, 213, 160}, {"turned.jpg", 6, 160, 213}};
    for (const Case& c : cases) {
        const QString path = m_folder.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(Testing::ColumnImage(4000, 3000).save(path, "JPG", 80));
        // Qt writes the pixels and Exiv2 adds the tag afterwards, so the picture data is the same
        // and just the way to display it changes.
        Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        file->exifData()["Exif.Image.Orientation"] = c.orientation;
        file->writeMetadata();

        const ThreadWorkerResult result = m_worker->Work(Job(path, Full));
        ASSERT_EQ(result.status, 2) << c.name;
        EXPECT_EQ(result.image.size(), QSize(40, 30)) << c.name;
        EXPECT_EQ(result.cacheFrame->GetFrameInfo()->width, c.cacheW) << c.name;
        EXPECT_EQ(result.cacheFrame->GetFrameInfo()->height, c.cacheH) << c.name;
    }
}

TEST_F(PreviewWorkTest, TheThumbnailOfALargeJpegShowsThePictureUprightWhicheverWayItIsDecoded)
{
    // Red across, green down: a swap of channels, a flip or a turn shows. Upright files are decoded from
    // memory, turned ones through the image reader; both against the whole picture read, turned and
    // scaled by Qt.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    // Red runs from 0 to 254 across and green likewise down, while blue stays at 60. A mirrored
    // picture would therefore be off by up to some 250 at its edges, far beyond the tolerance used
    // below.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x * 255 / picture.width(), y * 255 / picture.height(), 60);
    }
    // 1 is upright, 6 a quarter turn and 3 a half turn. The half turn keeps the size at 4000x3000,
    // so there the colours alone can reveal a missing turn.
    for (const std::uint16_t orientation : {1, 6, 3}) {
        SCOPED_TRACE(orientation);
        const QString path = m_folder.filePath(QStringLiteral("gradient%1.jpg").arg(orientation));
        ASSERT_TRUE(picture.save(path, "JPG", 90));
        Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(path.toStdString());
        file->readMetadata();
        file->exifData()["Exif.Image.Orientation"] = orientation;
        file->writeMetadata();

        const ThreadWorkerResult result = m_worker->Work(Job(path, Full));
        ASSERT_EQ(result.status, 2);
        ASSERT_EQ(result.image.size(), QSize(40, 30));
        QImageReader reader(path);
        // Without this the reader returns the pixels as stored and ignores the orientation tag.
        reader.setAutoTransform(true);
        const QImage whole =
            reader.read().scaled(40, 30, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Scaling by expanding covers 40x30 and leaves a surplus on one axis, which is cut evenly.
        // The quarter turn gives 3000x4000, scaled to 40x53, so 11 rows are cut above the part
        // that is kept.
        const QImage expected = whole.copy((whole.width() - 40) / 2, (whole.height() - 30) / 2, 40, 30)
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage shown = result.image.convertToFormat(QImage::Format_RGB32);
        int largest = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            }
        }
        // The largest difference of any channel at any pixel counts, so one wrong corner is enough
        // to fail. The 12 steps leave room for the different scaling methods and for JPEG losses.
        EXPECT_LE(largest, 12);
    }
}

// A worker whose work always throws, as an unreadable file's metadata may.
class ThrowingWorker : public PreviewRequestManagerInternal
{
public:
    using PreviewRequestManagerInternal::PreviewRequestManagerInternal;

protected:
    ThreadWorkerResult Work(const ThreadWorkerParameter&) const override
    {
        // Leaves Work on a lane of the worker, so the base class has to catch it and turn it into
        // a result.
        throw std::runtime_error("unreadable");
    }
};

TEST(PreviewWorkerErrorTest, AJobThatThrowsIsReportedAsFailed)
{
    Testing::StartRuntime();
    PreviewRegistry registry;
    std::mutex registryMutex;
    RudidUtil::IPreviewSimpleSource::CacheItems pending;
    std::mutex pendingMutex;
    std::vector<ThreadWorkerResult> results;
    // Set before the worker exists, so no lock is needed. Id and ticket are the ones the request
    // below uses.
    registry[7] = PreviewRegistration{nullptr, 3};
    {
        // The inner scope ends the worker before the results are checked, and before the registry
        // and the lists it points to.
        ThrowingWorker worker("Preview requester #8", &registry, &registryMutex, &pending, &pendingMutex,
                              [&](const ThreadWorkerResult& result) { results.push_back(result); });
        worker.RegisterRequest(7, 3, QStringLiteral("name"), ioPath("/no/such/file.jpg"), 40, 30, Full);
        // No mutex guards results, so the test relies on the callback running on this thread while
        // WaitFor runs the event loop.
        ASSERT_TRUE(Testing::WaitFor([&] { return !results.empty(); }));
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id, 7u);
    // A failure carries id and ticket like any other result, so the receiver can match it to the
    // request.
    EXPECT_EQ(results[0].ticket, 3u);
    EXPECT_EQ(results[0].status, ThreadWorkerResult::Failed);
    EXPECT_TRUE(results[0].image.isNull());
}

// A worker that notes how many jobs its lanes work on at once; the first jobs wait until every lane has
// one (at most long enough for the test to fail rather than hang).
class CountingWorker : public PreviewRequestManagerInternal
{
public:
    using PreviewRequestManagerInternal::PreviewRequestManagerInternal;

    int Most() const
    {
        // Lanes may still be changing the counters while the test reads the peak.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_most;
    }

protected:
    ThreadWorkerResult Work(const ThreadWorkerParameter& param) const override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The peak has to be updated under the same lock as the active count, or two lanes
            // starting together could lose one.
            m_most = std::max(m_most, ++m_active);
            m_changed.notify_all();
            // The condition looks at the peak, not at the active count. With 3 lanes the first two
            // jobs wait, the third raises the peak to 3 and wakes them, and every later job passes
            // at once. Waiting for the active count would hold up the last of 10 jobs, which may
            // have no companions left.
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_most >= GetLanes(); });
        }
        // Runs after the block above has released the lock; decoding while holding it would let
        // one file through at a time.
        ThreadWorkerResult result = PreviewRequestManagerInternal::Work(param);
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_active;
        return result;
    }

private:
    // Mutable, as are the counters, because Work is const and runs on several lanes.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_active = 0;
    mutable int m_most = 0;
};

// A plain picture of its own colour for each index.
QRgb ColourOf(int index)
{
    // Neighbouring indices are 20 apart in red, more than the 12 that Shows allows, so a picture
    // delivered for the wrong file is noticed. Index 3 gives 100, 185 and 291 % 256 = 35. Red
    // passes 255 from index 11 on, which limits how many files can be told apart this way.
    return qRgb(40 + 20 * index, 230 - 15 * index, (97 * index) % 256);
}

// Whether the middle of the picture shows the colour (within what JPEG and scaling change).
bool Shows(const QImage& image, QRgb colour)
{
    if (image.isNull())
        return false;
    // The middle is far from the edges, where scaling and cropping could have an effect.
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    return std::abs(qRed(middle) - qRed(colour)) <= 12 && std::abs(qGreen(middle) - qGreen(colour)) <= 12 &&
           std::abs(qBlue(middle) - qBlue(colour)) <= 12;
}

// Ten files go through three lanes, so results may arrive in any order. Each result is therefore
// matched to its file by its id, and the colour shows whether lanes have mixed up their pictures.
TEST(PreviewWorkerDecodesTest, SeveralFilesAtOnceEachDeliveryMatchingItsFile)
{
    Testing::StartRuntime();
    constexpr int LANES = 3;
    constexpr int FILES = 10;
    QTemporaryDir folder;
    PreviewRegistry registry;
    std::mutex registryMutex;
    RudidUtil::IPreviewSimpleSource::CacheItems pending;
    std::mutex pendingMutex;
    std::vector<ThreadWorkerResult> results;
    for (int index = 0; index < FILES; ++index) {
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(ColourOf(index));
        ASSERT_TRUE(Testing::WriteJpeg(folder.filePath(QStringLiteral("%1.jpg").arg(index)), picture));
        // Ids start at 100 so that an id and a file index cannot be confused; the check below
        // subtracts the 100 again.
        registry[100 + index] = PreviewRegistration{nullptr, 7};
    }
    {
        CountingWorker worker(
            "Preview requester #7", &registry, &registryMutex, &pending, &pendingMutex,
            [&](const ThreadWorkerResult& result) { results.push_back(result); }, LANES);
        ASSERT_EQ(worker.GetLanes(), LANES);
        for (int index = 0; index < FILES; ++index) {
            const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(index));
            worker.RegisterRequest(100 + index, 7, QString::number(index), ioPath(path.toStdString()), 40, 30,
                                   Full);
        }
        ASSERT_TRUE(Testing::WaitFor([&] { return results.size() == static_cast<std::size_t>(FILES); }))
            << results.size() << " of " << FILES;
        // Read inside the scope because the peak lives in the worker. It must equal the lane
        // count: less means files waited for one another, more means the limit was not kept.
        EXPECT_EQ(worker.Most(), LANES) << "files decoded at once";
    }
    std::set<std::uint64_t> delivered;
    for (const ThreadWorkerResult& result : results) {
        const int index = static_cast<int>(result.id) - 100;
        SCOPED_TRACE(index);
        // The insertion fails for an id seen before, so a file delivered twice is found even when
        // the total is right.
        EXPECT_TRUE(delivered.insert(result.id).second) << "delivered once";
        EXPECT_EQ(result.ticket, 7u);
        EXPECT_EQ(result.idData, QString::number(index));
        EXPECT_EQ(QString::fromStdString(result.path.utf8string()),
                  folder.filePath(QStringLiteral("%1.jpg").arg(index)));
        EXPECT_EQ(result.status, ThreadWorkerResult::FinalCached);
        EXPECT_EQ(result.image.size(), QSize(40, 30));
        EXPECT_TRUE(Shows(result.image, ColourOf(index)));
        ASSERT_TRUE(result.cacheFrame);
        EXPECT_TRUE(Shows(Util::ImageUtils::FrameToImage(result.cacheFrame), ColourOf(index)));
    }
    EXPECT_EQ(delivered.size(), static_cast<std::size_t>(FILES));
    // The worker is gone by now, so the list is read without its mutex. One entry per file shows
    // that lanes adding at the same time lost none.
    EXPECT_EQ(pending.size(), static_cast<std::size_t>(FILES));
}

// Results handed to the manager's state directly.
class PreviewImplTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        m_impl = std::make_unique<PreviewRequestManager::Impl>(&m_owner, std::make_shared<RecordingSource>());
    }

    // Fills in just what the memory cache needs: a path, the status of a cacheable result and a
    // small frame. Id and ticket are not set, as no requester waits for it.
    static ThreadWorkerResult Cached(const std::string& path)
    {
        ThreadWorkerResult result;
        result.path = ioPath(path);
        result.status = ThreadWorkerResult::FinalCached;
        result.cacheFrame = Util::ImageUtils::ImageToFrame(Testing::ColumnImage(8, 6));
        return result;
    }

    // Declared before m_impl so that the owner outlives the Impl that was given its address.
    QObject m_owner;
    std::unique_ptr<PreviewRequestManager::Impl> m_impl;
};

TEST_F(PreviewImplTest, TheMemoryCacheDropsTheLeastRecentlyUsedFrame)
{
    const std::size_t limit = PreviewRequestManager::Impl::MEMORY_CACHE_LIMIT;
    auto name = [](std::size_t i) { return "/no/such/folder/" + std::to_string(i) + ".jpg"; };
    for (std::size_t i = 0; i < limit; ++i)
        m_impl->ProcessResult(Cached(name(i)));
    // A hit (a deleted file is served from the cache) makes the first frame the most recent one.
    Testing::RecordingRequester requester;
    // The files do not exist, so a delivery can come from memory alone. It is expected by the time
    // the call returns, as no event loop runs before the check.
    m_impl->RegisterRequest(&requester, QStringLiteral("first"), ioPath(name(0)), 4, 4);
    ASSERT_EQ(requester.Modes(),
              std::vector<RudidUtil::IPreviewRequester::Mode>{RudidUtil::IPreviewRequester::Cached});

    // One frame more than the limit pushes one out. Without the hit that would be frame 0; now
    // frame 1 is the oldest.
    m_impl->ProcessResult(Cached(name(limit)));
    EXPECT_TRUE(m_impl->IsInMemoryCache(ioPath(name(0))));
    EXPECT_FALSE(m_impl->IsInMemoryCache(ioPath(name(1))));
    EXPECT_TRUE(m_impl->IsInMemoryCache(ioPath(name(2))));
    EXPECT_TRUE(m_impl->IsInMemoryCache(ioPath(name(limit))));
}

TEST_F(PreviewImplTest, AResultOfAnEarlierRequestIsNotDelivered)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("photo.jpg");
    ASSERT_TRUE(Testing::WriteJpeg(path, Testing::ColumnImage(400, 300)));
    Testing::RecordingRequester requester;
    m_impl->RegisterRequest(&requester, QStringLiteral("photo"), ioPath(path.toStdString()), 40, 30);

    // A result of another file, asked for by the same requester before, arrives meanwhile.
    ThreadWorkerResult stale;
    // The id is that of the waiting requester, so the id alone would let this result through; its
    // ticket and path belong to another request.
    stale.id = requester.GetId();
    stale.ticket = 0;
    stale.path = ioPath("/no/such/other.jpg");
    stale.status = ThreadWorkerResult::FinalNotCached;
    stale.image = Testing::ColumnImage(10, 10);
    m_impl->ProcessResult(stale);
    EXPECT_TRUE(requester.deliveries.empty());

    ASSERT_TRUE(Testing::WaitFor([&] { return requester.HasFinal(); }));
    // The file has no embedded thumbnail, so no preliminary picture precedes the final one and
    // exactly one delivery is due. Its size of 40x30 tells it from the 10x10 picture of the stale
    // result.
    ASSERT_EQ(requester.deliveries.size(), 1u);
    EXPECT_EQ(requester.deliveries[0].second.size(), QSize(40, 30));
}

std::set<std::string> ThreadNames()
{
    // A set, because names longer than the system keeps become equal: the workers' names differ
    // just in the number at the end, which is cut off, so they count as one entry.
    std::set<std::string> names;
    // Linux lists a directory for each thread of the process here, with the thread's name in its
    // comm file.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        // A thread may end between the listing and this call; its file then cannot be opened and
        // it is skipped. The name ends with a line break, which trimmed removes.
        if (comm.open(QIODevice::ReadOnly))
            names.insert(comm.readAll().trimmed().toStdString());
    }
    return names;
}

TEST(PreviewWorkerThreadTest, WorkersAreNamedByTheirIndex)
{
    Testing::StartRuntime();
    QObject owner;
    PreviewRequestManager::Impl impl(&owner, std::make_shared<RecordingSource>());
    const int expected =
        PreviewWorkerCount(Core::CoreManager::Instance().GetComputingResourceManager().GetMaxResource(
            Core::ComputingResourceManager::CPU));
    // Has to hold before the loop, which uses the expected count as the bound for GetWorker.
    ASSERT_EQ(impl.GetWorkerCount(), static_cast<std::size_t>(expected));
    for (int index = 0; index < expected; ++index)
        EXPECT_EQ(impl.GetWorker(index).GetName(), "Preview requester #" + std::to_string(index));
    // The system keeps 15 bytes of a thread name.
    EXPECT_TRUE(Testing::WaitFor([] { return ThreadNames().count("Preview request") == 1; }));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
