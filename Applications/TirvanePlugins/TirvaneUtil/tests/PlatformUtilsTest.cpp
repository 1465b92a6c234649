/*
 * Checks that request ids stay consecutive under concurrent use, that the app store query depends
 * on the edition, and how privacy queries answer for screen capture and an unlisted type. Each
 * test stands alone; edition scopes last for one block, so the own edition ends before the store
 * edition starts.
 */
#include "PathsTestSupport.h"

#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Utils/PrivacyUtils.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

TEST(RequestIdTest, IdsFromManyThreadsNeverRepeat)
{
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 5000;
    const std::int64_t before = GenerateRequestId();
    std::vector<std::vector<std::int64_t>> ids(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The outer vector already has its 8 entries, and each thread appends only to its own, so
        // no lock is needed. The index is captured by value because the loop changes it.
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                ids[t].push_back(GenerateRequestId());
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::int64_t> all;
    for (const auto& perThread : ids) {
        EXPECT_TRUE(std::is_sorted(perThread.begin(), perThread.end()));
        all.insert(all.end(), perThread.begin(), perThread.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(THREADS * PER_THREAD));
    // Ids must be gapless as well as unique: 8 * 5000 = 40000 ids have to fill before + 1 to
    // before + 40000, so another caller drawing ids meanwhile would fail this.
    EXPECT_EQ(all.front(), before + 1);
    EXPECT_EQ(all.back(), before + THREADS * PER_THREAD);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(GenerateRequestId(), all.back() + 1);
}

TEST(PlatformUtilsTest, OnlyAStoreEditionIsAnAppStoreApplication)
{
    EXPECT_FALSE(IsAppStoreApplication());  // no edition
    {
        const Testing::EditionScope own(0);
        EXPECT_FALSE(IsAppStoreApplication());
    }
    const Testing::EditionScope store(1);
    EXPECT_TRUE(IsAppStoreApplication());
}

TEST(PrivacyUtilsTest, ScreenCaptureIsAnsweredByTheDesktopWithoutAskingAnything)
{
    using namespace PrivacyUtils;
    const auto unknown = static_cast<PrivacyType>(7);
    EXPECT_FALSE(IsPrivacyAccessGranted(ScreenCapture));  // nothing to request here
    EXPECT_FALSE(IsPrivacyAccessGranted(unknown));
    EXPECT_TRUE(RequestPrivacyAccess(ScreenCapture));
    EXPECT_FALSE(RequestPrivacyAccess(unknown));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
