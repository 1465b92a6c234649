// The font box: its groups and recent families with what it keeps, the sizes it offers, stepping, the
// search mode, the list's look, and a box that goes before its fonts are read.
#include <TirvaneText/UI/FontFamilyCombobox.h>

#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <Testing/WaitForCondition.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// Drives the font family box against the application's settings store and the fonts installed on
// the machine. The fixture clears the stored recent families around each test; its Load builds the
// box and waits for the completion callback, after which rows, sizes and current text can be read.
// Expected values come partly from the font database and the box's own Setup, and partly from
// fixed family names that have to be installed. The settings are reached through the running
// application object, which must be an App::Application.
std::shared_ptr<App::ISettingsManager> Preferences()
{
    return qobject_cast<App::Application*>(QCoreApplication::instance())->GetSettingsManager();
}

// Has to equal the key under which the box stores its list, because the tests seed and read the
// value directly. The value is the family names joined by semicolons.
const std::string RECENT_KEY = "Zelbor::Tirvane::TirvaneText::FontFamilyCombobox_lastUsedFontsValue";

class FontFamilyComboboxTest : public ::testing::Test
{
protected:
    void SetUp() override { Preferences()->RemoveKey(RECENT_KEY); }
    void TearDown() override
    {
        // The box goes before the key is removed, so that nothing a live box stores can outlast
        // the removal and reach the next test.
        box.reset();
        Preferences()->RemoveKey(RECENT_KEY);
    }
    void Load()
    {
        box = std::make_unique<FontFamilyCombobox>();
        // The completion comes after Init has returned, so the callback only counts and Load waits
        // for the count to rise.
        box->Init([this] { ++loaded; });
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([this] { return loaded > 0; }, 20000));
    }
    // Counts rows of the whole list, captions and blanks included: the recent families start at
    // row 1, under the caption in row 0.
    QStringList Shown(int from, int count) const
    {
        QStringList names;
        for (int row = from; row < from + count; ++row)
            names.append(box->itemText(row));
        return names;
    }
    // The installed families as the font database lists them, without hidden ones.
    static QStringList DatabaseOrder()
    {
        QStringList families;
        // The database's own order is kept, since the stepping test takes it as the order of wheel
        // and arrows.
        for (const QString& family : QFontDatabase().families()) {
            if (!family.startsWith(QLatin1Char('.')))
                families.append(family);
        }
        return families;
    }

    std::unique_ptr<FontFamilyCombobox> box;
    int loaded = 0;
};

TEST_F(FontFamilyComboboxTest, AFirstStartListsTheDefaultRecentFamiliesAndKeepsFiveMostRecentFirst)
{
    Load();
    EXPECT_EQ(box->itemText(0), QStringLiteral("LastUse"));
    EXPECT_EQ(Shown(1, 5), FontFamilyCombobox::DefaultRecentFamilies());
    EXPECT_EQ(box->currentText(), QStringLiteral("Cantarell"));
    // Captions and blanks cannot be chosen.
    for (int row : {0, 6, 7}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(box->model()->flags(box->model()->index(row, 0)) & Qt::ItemIsEnabled);
        EXPECT_FALSE(box->model()->flags(box->model()->index(row, 0)) & Qt::ItemIsSelectable);
    }

    // The first step puts Lobster Two ahead of four families whose order holds. The second moves
    // Quicksand from fourth place to first without listing it twice, so the list stays at five.
    const struct
    {
        const char* family;
        QStringList expected;
    } steps[] = {{"Lobster Two", {"Lobster Two", "Cantarell", "Comfortaa", "Quicksand", "League Spartan"}},
                 {"Quicksand", {"Quicksand", "Lobster Two", "Cantarell", "Comfortaa", "League Spartan"}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.family);
        // findText gives the first matching row, so a family that is already recent is chosen from
        // the recent rows: Quicksand, in the second step, from row 4. The rows shift afterwards,
        // which is why the current text is checked again.
        box->setCurrentIndex(box->findText(QString::fromLatin1(step.family)));
        EXPECT_EQ(box->RecentFamilies(), step.expected);
        EXPECT_EQ(Shown(1, 5), step.expected);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(step.family));
    }
    // The stored value is read once the box is gone, so the check holds even if the box writes as
    // late as its destructor.
    box.reset();
    EXPECT_EQ(Preferences()->GetString(RECENT_KEY, std::string()),
              "Quicksand;Lobster Two;Cantarell;Comfortaa;League Spartan");
}

TEST_F(FontFamilyComboboxTest, AStoredListOfEightLoadsWholeAndIsCutAtTheNextChange)
{
    const QStringList eight = {"Cantarell",    "Comfortaa",   "Quicksand",       "League Spartan",
                               "Leckerli One", "Lobster Two", "Quicksand Light", "Bebas Neue"};
    Preferences()->SetString(RECENT_KEY, eight.join(QLatin1Char(';')).toStdString());
    Load();
    // Stored families that are not installed are expected to be left out, the others to keep their
    // stored order, so the expectation is worked out on the running machine.
    QStringList installed;
    for (const QString& family : eight) {
        if (DatabaseOrder().contains(family))
            installed.append(family);
    }
    // With five or fewer left, the cut to five at the next change would prove nothing.
    ASSERT_GT(installed.size(), 5);
    EXPECT_EQ(box->RecentFamilies(), installed);
    box->setCurrentIndex(box->findText(QStringLiteral("Comfortaa")));
    EXPECT_EQ(box->RecentFamilies().size(), 5);
    EXPECT_EQ(box->RecentFamilies().first(), QStringLiteral("Comfortaa"));
}

TEST_F(FontFamilyComboboxTest, SizesLieBetweenTenAndTheLargestAndAnUnlistedFamilyOffersTheDefaults)
{
    FontFamilyCombobox::InitData data;
    // Setup is static and fills the data by itself, so the sizes can be checked without a box.
    FontFamilyCombobox::Setup(data);
    ASSERT_FALSE(data.items.empty());
    for (const FontFamilyCombobox::FontFamily& entry : data.items) {
        SCOPED_TRACE(entry.family.toStdString());
        EXPECT_FALSE(entry.family.startsWith(QLatin1Char('.')));
        // The sizes are kept in ascending order, so begin is the smallest and rbegin the largest.
        EXPECT_GE(*entry.sizes.begin(), 10);
        EXPECT_LE(*entry.sizes.rbegin(), 9999);
        for (int size : {96, 120, 144})
            EXPECT_EQ(entry.sizes.count(size), 1u);
    }
    Load();
    // Called directly, because a name missing from the list cannot be chosen from it.
    box->OnFontFamilyChanged(QStringLiteral("No Such Family"));
    EXPECT_EQ(box->CurrentFontSizes(), FontFamilyCombobox::DefaultSizes());
}

TEST_F(FontFamilyComboboxTest, WheelAndArrowsStepInDatabaseOrderAndAreConsumed)
{
    Load();
    const QStringList order = DatabaseOrder();
    const int at = order.indexOf(QStringLiteral("Cantarell"));
    ASSERT_GE(at, 0);
    // Cantarell needs a follower in the database, or the step down would have nowhere to go.
    ASSERT_LT(at + 1, order.size());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent returns what the box's event handling returned, so true shows that the key was
    // consumed. The next check shows that the step follows the database and not the rows, where
    // the recent families come first.
    EXPECT_TRUE(QApplication::sendEvent(box.get(), &down));
    EXPECT_EQ(box->currentText(), order.at(at + 1));
    // An angle delta of 120 is one notch away from the user and steps back: from the family after
    // Cantarell to Cantarell itself.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    EXPECT_TRUE(QApplication::sendEvent(box.get(), &wheel));
    EXPECT_EQ(box->currentText(), QStringLiteral("Cantarell"));
}

TEST_F(FontFamilyComboboxTest, SearchModeFixesUnknownTextToTheFamilyCurrentWhenItBegan)
{
    Load();
    // With nothing stored, Cantarell is the current family here, and so the one fixup falls back
    // to.
    box->OnSearchModeChanged(true);
    ASSERT_TRUE(box->isEditable());
    const QValidator* validator = box->lineEdit()->validator();
    ASSERT_NE(validator, nullptr);
    QString text = QStringLiteral("Cant");
    int position = 0;
    // A partial name has to be Intermediate: on Invalid the line edit would refuse the keystroke,
    // and no name could be typed letter by letter.
    EXPECT_EQ(validator->validate(text, position), QValidator::Intermediate);
    validator->fixup(text);
    EXPECT_EQ(text, QStringLiteral("Cantarell"));
    text = QStringLiteral("Comfortaa");
    EXPECT_EQ(validator->validate(text, position), QValidator::Acceptable);
    EXPECT_EQ(box->completer()->popup()->objectName(), QStringLiteral("fontFamilyCompleter"));
    EXPECT_EQ(box->completer()->popup()->verticalScrollBar()->objectName(),
              QStringLiteral("fontFamilyCompleterScrollBar"));
    box->OnSearchModeChanged(false);
    EXPECT_FALSE(box->isEditable());

    // Hidden families are not listed but pass the validator.
    FontValidator hidden({QStringLiteral(".Hidden"), QStringLiteral("Cantarell")});
    text = QStringLiteral(".Hidden");
    EXPECT_EQ(hidden.validate(text, position), QValidator::Acceptable);
}

TEST_F(FontFamilyComboboxTest, TheListIsAsWideAsNameSampleAndMarginAndCaptionsAndBlanksHaveTheirHeights)
{
    Load();
    FontFamilyCombobox::InitData data;
    // The widths depend on the font, so Setup must measure with the view's own font to reach the
    // box's figures.
    data.font = box->view()->font();
    FontFamilyCombobox::Setup(data);
    // With names up to 200 wide and samples up to 150, the list would be 200 + 150 + 50 = 400
    // wide. Equal minimum and maximum pin the view to that width.
    const int width = data.maxFamilyWidth + data.maxSampleWidth + 50;
    EXPECT_EQ(box->ListWidth(), width);
    EXPECT_EQ(box->view()->minimumWidth(), width);
    EXPECT_EQ(box->view()->maximumWidth(), width);
    const QStyleOptionViewItem option;
    // The width of 0 leaves the list's width to the view; only the height counts, 30 for the
    // caption in row 0 and 11 for the blank in row 6.
    EXPECT_EQ(box->itemDelegate()->sizeHint(option, box->model()->index(0, 0)), QSize(0, 30));
    EXPECT_EQ(box->itemDelegate()->sizeHint(option, box->model()->index(6, 0)), QSize(0, 11));
}

TEST_F(FontFamilyComboboxTest, ABoxDestroyedBeforeItsFontsAreReadGetsNoCompletion)
{
    for (int i = 0; i < 3; ++i) {
        auto early = std::make_unique<FontFamilyCombobox>();
        // The callback holds the fixture, which outlives the box, so a completion that still came
        // would be counted.
        early->Init([this] { ++loaded; });
        early.reset();
    }
    // processEvents returns without waiting when nothing is pending, so several rounds give a late
    // completion the chance to arrive.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
