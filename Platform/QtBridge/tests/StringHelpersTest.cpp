/*
 * Checks the text helpers: file sizes with a unit, versions joined by a separator, and conversions
 * between Qt and standard types. Sizes and versions run through tables, with a trace that names
 * the failing row. Size text follows the default QLocale, which is shared by the whole process, so
 * those tests set it through a guard that restores it when the scope ends.
 */
#include <QtBridge/Strings/StringHelpers.h>

#include <gtest/gtest.h>
#include <QLocale>

#include <cstdint>

namespace Zelbor {
namespace Util {
namespace {

// Fixes the default locale for the duration of a test.
class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_previous); }

private:
    // Initialised before the constructor's body runs, so it captures the default locale still in
    // force, not the new one.
    QLocale m_previous;
};

struct SizeCase
{
    std::uint64_t bytes;
    int precision;
    // Smallest unit to use: with 1, 500 bytes become 0.5 KB instead of 500 B.
    int unit;
    int kilo;
    const char* expected;
};

TEST(FormatFileSizeTest, WritesTheSizeForPeople)
{
    // Precision is an upper limit, as trailing zeros are dropped. For 999960, 999.96 KB rounds to
    // 1000.0 at one decimal, hence 1 MB. In the last rows a kilo of 0 acts as 1000, precision -3
    // as 0 (1.5 becomes 2) and unit -1 as 0.
    const SizeCase cases[] = {
        // precision 1, from bytes up (file information, statistics)
        {0, 1, 0, 1000, "0 B"},
        {999, 1, 0, 1000, "999 B"},
        {1000, 1, 0, 1000, "1 KB"},
        {1500, 1, 0, 1000, "1.5 KB"},
        {1234567, 1, 0, 1000, "1.2 MB"},
        {2500000000ULL, 1, 0, 1000, "2.5 GB"},
        {3000000000000000ULL, 1, 0, 1000, "3 PB"},
        // rounding up to a kilo moves to the next unit
        {999960, 1, 0, 1000, "1 MB"},
        // precision 2, from kilobytes up (save dialog)
        {1500000, 2, 1, 1000, "1.5 MB"},
        {1234567, 2, 1, 1000, "1.23 MB"},
        {500, 2, 1, 1000, "0.5 KB"},
        {2000000, 2, 1, 1000, "2 MB"},
        // binary kilo
        {1536, 1, 0, 1024, "1.5 KB"},
        {1048576, 2, 1, 1024, "1 MB"},
        // out-of-range arguments
        {1500, 1, 0, 0, "1.5 KB"},
        {1500, -3, 0, 1000, "2 KB"},
        {1500, 1, -1, 1000, "1.5 KB"},
    };
    const LocaleGuard locale(QLocale::c());
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bytes << " (" << c.precision << ", " << c.unit << ", " << c.kilo << ")");
        EXPECT_EQ(FormatFileSize(c.bytes, c.precision, c.unit, c.kilo).toStdString(), c.expected);
    }
}

TEST(FormatFileSizeTest, FollowsTheDefaultLocale)
{
    const LocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatFileSize(1500000, 2, 1, 1000), QStringLiteral("1,5 MB"));
}

TEST(VersionToStringTest, WritesThePartsTheDetailAsks)
{
    struct Case
    {
        Core::Version version;
        // Number of parts to write; 0 writes those that are set, and 9 stops at the four there
        // are.
        int detail;
        const char* separator;
        const char* expected;
    };
    // A part of -1 is left out, while a part of 0 is written.
    const Case cases[] = {
        {Core::Version(2, 1, 0, 5), 0, ".", "2.1.0.5"}, {Core::Version(3, 4, -1, -1), 0, ".", "3.4"},
        {Core::Version(2, 1, 0, 5), 2, ".", "2.1"},     {Core::Version(2, 1, 0, 5), 9, "_", "2_1_0_5"},
        {Core::Version(0, 0, 0, 0), 0, ".", "0.0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(VersionToString(c.version, c.detail, QString::fromLatin1(c.separator)).toStdString(),
                  c.expected);
    }
}

TEST(StringConversionTest, BytesAndUtf8SurviveTheRoundTrip)
{
    // The length is given because the first byte is zero, where a plain C string would end.
    const QByteArray bytes("\x00\xff\x7f\x80", 4);
    const std::vector<unsigned char> vector = QByteArrayToVectorByte(bytes);
    EXPECT_EQ(vector, (std::vector<unsigned char>{0x00, 0xff, 0x7f, 0x80}));
    EXPECT_EQ(VectorByteToQByteArray(vector), bytes);
    EXPECT_TRUE(VectorByteToQByteArray({}).isEmpty());

    EXPECT_EQ(QStringToUtf8(QStringLiteral("Фото é.png")), std::string(u8"Фото é.png"));
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
