/*
 * Checks the preset name dialog when creating and renaming: its captions, when the save button is
 * enabled, and what Return does with a name from the list given to the constructor. The child
 * widgets are found by object name, so renaming one in the form breaks these tests.
 */
#include <TirvanePresetsUtil/EffectPresets/NewPresetDialog.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

QLineEdit* Edit(NewPresetDialog& dialog)
{
    return dialog.findChild<QLineEdit*>("lineEdit");
}

QToolButton* Save(NewPresetDialog& dialog)
{
    return dialog.findChild<QToolButton*>("saveButton");
}

TEST(NewPresetDialogTest, FormAndCaptions)
{
    NewPresetDialog create({}, NewPresetDialog::Create);
    EXPECT_EQ(create.size(), QSize(262, 130));
    EXPECT_EQ(create.objectName(), "NewPresetDialog");
    EXPECT_EQ(create.findChild<QLabel*>("captionLabel")->text(), "Create new preset");
    EXPECT_EQ(create.findChild<QLabel*>("label")->text(), "Name");
    EXPECT_TRUE(create.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(Save(create)->isEnabled());
    NewPresetDialog rename({}, NewPresetDialog::Rename);
    EXPECT_EQ(rename.findChild<QLabel*>("captionLabel")->text(), "Rename preset");
}

TEST(NewPresetDialogTest, SaveFollowsTheName)
{
    NewPresetDialog dialog({}, NewPresetDialog::Rename);
    dialog.SetName("Warm");
    EXPECT_FALSE(Save(dialog)->isEnabled()) << "unchanged";
    // Names are compared trimmed and by case with the one set: "  Warm " trims to "Warm" and
    // counts as unchanged, "warm" counts as a change, and a blank name cannot be saved.
    const std::vector<std::pair<QString, bool>> cases = {
        {"Warmer", true}, {"  Warm ", false}, {"   ", false}, {"", false}, {" Cold", true}, {"warm", true}};
    for (const auto& c : cases) {
        Edit(dialog)->setText(c.first);
        EXPECT_EQ(Save(dialog)->isEnabled(), c.second) << c.first.toStdString();
    }
    Edit(dialog)->setText("  Cold  ");
    EXPECT_EQ(dialog.GetName(), "Cold");

    Edit(dialog)->clear();
    QTest::keyClicks(Edit(dialog), QString(51, QLatin1Char('x')));
    EXPECT_EQ(Edit(dialog)->text().size(), 50) << "the 51st character is refused";
}

// A name in use: one alert (its text escaped, the name shown as typed), and the dialog stays open;
// another case of the same letters is accepted.
TEST(NewPresetDialogTest, NamesInUseAreRefused)
{
    NewPresetDialog dialog({"<b>Mine</b>", "Warm"}, NewPresetDialog::Create);
    dialog.show();
    int alerts = 0;
    QString alertText;
    // Held in a std::function so that it can hand itself to the timer again every 20 ms until the
    // alert is the active modal widget. It captures locals by reference, so it must have run its
    // course before the test returns.
    std::function<void()> closeAlert = [&] {
        if (auto* box = qobject_cast<Util::AlertBox*>(QApplication::activeModalWidget())) {
            ++alerts;
            alertText = box->text();
            box->done(QMessageBox::Ok);
        } else {
            QTimer::singleShot(20, closeAlert);
        }
    };

    Edit(dialog)->setText("<b>Mine</b>");
    // Armed before the key press, because Return comes back only after the alert is closed; the
    // timer fires inside the alert's own event loop.
    QTimer::singleShot(20, closeAlert);
    QTest::keyClick(Edit(dialog), Qt::Key_Return);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(alertText, "Name \"&lt;b&gt;Mine&lt;/b&gt;\" already exists, choose another one.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    // No timer is armed here, since a name differing in case must raise no alert.
    Edit(dialog)->setText("warm");
    QTest::keyClick(Edit(dialog), Qt::Key_Return);
    EXPECT_EQ(alerts, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), "warm");
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
