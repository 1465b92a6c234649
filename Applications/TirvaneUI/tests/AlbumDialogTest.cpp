// The "Create new album" dialog: when Create may be pressed, the privacy choices, and the album it fills
// only on Create.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/AlbumDialog.h>

#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace {

using Album = Social::Ability::Albums::Album;
using Albums = Social::Ability::Albums;

// gtest builds the fixture anew for each test, so an album changed by one test is back at these
// start values in the next.
class AlbumDialogTest : public ::testing::Test
{
protected:
    template <class T>
    T* Child(const char* name) const
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Name() const { return Child<QLineEdit>("nameEdit"); }
    QToolButton* Create() const { return Child<QToolButton>("createButton"); }

    // Must stay above the dialog: members are built in this order, and the dialog's constructor
    // receives the album.
    Album album{QStringLiteral("id-7"), QStringLiteral("before"), QStringLiteral("old"), Albums::Friends};
    AlbumDialog dialog{album, nullptr};
};

TEST_F(AlbumDialogTest, CreateNeedsANameOfAtMost255Characters)
{
    ASSERT_NE(Name(), nullptr);
    ASSERT_NE(Create(), nullptr);
    // The album is already named "before", yet Create starts disabled: the old name does not count
    // as typed.
    EXPECT_FALSE(Create()->isEnabled());
    struct Row
    {
        QString typed;
        bool enabled;
    };
    // An empty row follows each name, so the button has to go off again as well as on. Three
    // spaces count as a name.
    for (const Row& row : {Row{QStringLiteral("Holiday"), true}, Row{QString(), false},
                           Row{QStringLiteral("   "), true}, Row{QString(), false}}) {
        Name()->setText(row.typed);
        EXPECT_EQ(Create()->isEnabled(), row.enabled) << row.typed.toStdString();
    }
    Name()->setText(QString(300, QLatin1Char('a')));
    EXPECT_EQ(Name()->text().size(), 255);
}

// The album passed in is set to Friends, but row 0 is expected: the dialog does not preselect the
// album's own setting.
TEST_F(AlbumDialogTest, PrivacyChoicesStartWithEveryone)
{
    const QComboBox* privacy = Child<QComboBox>("privacy");
    ASSERT_NE(privacy, nullptr);
    ASSERT_EQ(privacy->count(), 3);
    EXPECT_EQ(privacy->currentIndex(), 0);
    const Albums::Privacy expected[] = {Albums::All, Albums::Friends, Albums::Me};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(privacy->itemData(i).value<Albums::Privacy>(), expected[i]) << i;
    }
    // The values do not follow the row order: rows 0, 1 and 2 carry 3, 1 and 0, so a row index
    // cannot stand in for a privacy value.
    EXPECT_EQ(static_cast<int>(Albums::All), 3);
    EXPECT_EQ(static_cast<int>(Albums::Friends), 1);
    EXPECT_EQ(static_cast<int>(Albums::Me), 0);
}

TEST_F(AlbumDialogTest, CreateFillsTheAlbumButKeepsItsId)
{
    dialog.show();
    // The outer spaces must survive into album.name, so trimming anywhere on the way would fail
    // below.
    Name()->setText(QStringLiteral("  Sea & sky "));
    Child<CustomSelectionTextEdit>("message")->setPlainText(QStringLiteral("line 1\nline 2"));
    Child<QComboBox>("privacy")->setCurrentIndex(2);
    Create()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(album.id, QStringLiteral("id-7"));
    EXPECT_EQ(album.name, QStringLiteral("  Sea & sky "));
    EXPECT_EQ(album.message, QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(album.privacy, Albums::Me);
}

TEST_F(AlbumDialogTest, CancelOrClosingLeavesTheAlbumAlone)
{
    // The first pass presses Cancel, the second closes the window. Both get their own copy of the
    // album and their own dialog.
    for (const bool close : {false, true}) {
        Album untouched = album;
        AlbumDialog other(untouched, nullptr);
        other.show();
        other.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("new"));
        if (close)
            other.close();
        else
            other.findChild<QToolButton*>(QStringLiteral("cancelButton"))->click();
        EXPECT_EQ(other.result(), QDialog::Rejected) << close;
        EXPECT_EQ(untouched.name, QStringLiteral("before")) << close;
        EXPECT_EQ(untouched.privacy, Albums::Friends) << close;
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
