/*
 * Guards the key table from two sides. The first test compares it with literal numbers and texts,
 * so renumbering or renaming a sampled key fails. The second writes a links file from the table,
 * loads it into a links manager and looks up each key both ways.
 */
#include <PathHelper/URLKeys.h>

#include <AppFrame/Customization/ConfigFile.h>
#include <AppFrame/Links/LinksManager.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <set>
#include <string>

namespace Zelbor {
namespace {

TEST(URLKeysTest, TheTableKeepsEveryKeyAtItsNumber)
{
    // One entry per enumerator, so a new key must raise this count, and one added after 82 also
    // changes the last-key check.
    EXPECT_EQ(g_UrlKeysMap.size(), 52u);
    EXPECT_EQ(g_UrlKeysMap.begin()->first, ERASING_OBJECTS_MORE_URL_tooltip);
    EXPECT_EQ(g_UrlKeysMap.rbegin()->first, CHANGELOG_URL);

    struct Case
    {
        int number;
        const char* key;
    };
    for (const Case& c :
         {Case{1, "ERASING_OBJECTS_MORE_URL_tooltip"}, Case{10, "FIX_HORIZONT_URL_menu"},
          Case{29, "DOWNLOAD_URL_checkupdatest"}, Case{40, "CONTACT_SUPPORT_menu"},
          Case{69, "DOWNLOAD_MEDIA_CONTENT_URL"}, Case{79, "COLLECT_EMAIL_URL"}, Case{82, "CHANGELOG_URL"}}) {
        const auto found = g_UrlKeysMap.find(static_cast<URLKeys>(c.number));
        // Stops the test before the end iterator would be dereferenced.
        ASSERT_NE(found, g_UrlKeysMap.end()) << c.number;
        EXPECT_EQ(found->second, c.key);
    }
    // 0 and 83 lie just outside the range 1 to 82; the others are gaps within it.
    for (int gap : {0, 3, 15, 30, 68, 76, 83})
        EXPECT_EQ(g_UrlKeysMap.count(static_cast<URLKeys>(gap)), 0u) << gap;

    // A set drops duplicates, so a text used for two numbers would make it smaller than the map.
    std::set<std::string> texts;
    for (const auto& entry : g_UrlKeysMap)
        texts.insert(entry.second);
    EXPECT_EQ(texts.size(), g_UrlKeysMap.size()) << "every key text names one number";
}

// The links manager of the application frame resolves a number through its own table; both tables must
// agree, or a link asked for by number and the same link carried as "linkTag" text would differ.
TEST(URLKeysTest, TheLinksManagerResolvesEveryNumberToTheAddressOfItsText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("links.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Links]\n");
    // The address ends in the key's number, so CHANGELOG_URL gets one ending in 82 and a mix-up of
    // keys shows in the result.
    for (const auto& entry : g_UrlKeysMap)
        file.write(QStringLiteral("%1=https://example.org/%2\n")
                       .arg(QString::fromStdString(entry.second))
                       .arg(static_cast<int>(entry.first))
                       .toUtf8());
    file.close();

    const App::LinksManager links(
        App::LinksManager::ReadAddresses(App::ConfigFile(ioPath(path.toStdString()))));
    for (const auto& entry : g_UrlKeysMap) {
        SCOPED_TRACE(entry.second);
        EXPECT_EQ(links.GetUrl(static_cast<int>(entry.first)),
                  QStringLiteral("https://example.org/%1").arg(static_cast<int>(entry.first)));
        EXPECT_EQ(links.GetUrl(entry.first), links.GetUrl(entry.second));
    }
}

}  // namespace
}  // namespace Zelbor
