/*
 * Dresses a message box with the application's own icons, button texts and button placement, and
 * returns a function that runs it. The buttons are added as custom ones, for which the box has no
 * standard code, so a list pairs each with the standard button it stands for. The returned
 * function shows the box and looks up the clicked button in that list. ShowOverwriteFileDialog is
 * a ready-made use of this.
 */
#include <TirvaneUtil/UI/StyleAlertBox.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString QUESTION_IMAGE = QStringLiteral(":/TirvaneUtil/question_icon.png");
const QString INFO_IMAGE = QStringLiteral(":/TirvaneUtil/screamer_icon.png");
const QString ERROR_IMAGE = QStringLiteral(":/TirvaneUtil/error_icon.png");

const char* const QT_UTILS_CONTEXT = "Zelbor::Tirvane::QtUtils";

// The box's buttons stay where the layout puts them instead of in the middle.
class RemoveCenterButtonStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_MessageBox_CenterButtons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The text is only marked for translation in the table; StyleAlertBox translates it when the
// button is made, in the language then active. SaveAll is shown as "Save As...", so that choice is
// returned as SaveAll.
struct ButtonText
{
    QMessageBox::StandardButton button;
    const char* text;
    bool active;
};

// The standard buttons that have a text of the application's own.
const ButtonText BUTTON_TEXTS[] = {
    {QMessageBox::Save, QT_TRANSLATE_NOOP("AlertBox", "Save"), true},
    {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("AlertBox", "Save As..."), false},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("AlertBox", "Yes"), false},
    {QMessageBox::No, QT_TRANSLATE_NOOP("AlertBox", "No"), false},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("AlertBox", "Cancel"), false},
    {QMessageBox::Discard, QT_TRANSLATE_NOOP("AlertBox", "Discard"), false},
    {QMessageBox::Apply, QT_TRANSLATE_NOOP("AlertBox", "Apply"), true},
    {QMessageBox::Reset, QT_TRANSLATE_NOOP("AlertBox", "Reset"), false},
};

// Gives null for a button without an entry, such as Ok, and StyleAlertBox then adds nothing for
// it.
const ButtonText* FindButtonText(QMessageBox::StandardButton button)
{
    for (const ButtonText& entry : BUTTON_TEXTS) {
        if (entry.button == button)
            return &entry;
    }
    return nullptr;
}

using ButtonPairs = std::vector<std::pair<QAbstractButton*, QMessageBox::StandardButton>>;

}  // namespace

// The returned function keeps a plain pointer to the box, so the box must outlive it and its
// copies. Preparing happens once here; each call of the function runs the box again.
std::function<QMessageBox::StandardButton()> StyleAlertBox(
    Util::AlertBox& box, const std::vector<QMessageBox::StandardButton>& buttons,
    QMessageBox::StandardButton escapeButton)
{
    // The proxy follows the application's style; the box owns it.
    auto* style = new RemoveCenterButtonStyle;
    style->setParent(&box);
    box.setStyle(style);

    // CustomizeWindowHint is what lets single title bar hints, here the maximize button, be
    // switched off.
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMaximizeButtonHint);

    // A level other than these three leaves the icon as the box already has it.
    const QString level = box.property(Util::AlertBox::LEVEL_PROPERTY).toString();
    if (level == QLatin1String("Question"))
        box.setIconPixmap(QPixmap(QUESTION_IMAGE));
    else if (level == QLatin1String("Information"))
        box.setIconPixmap(QPixmap(INFO_IMAGE));
    else if (level == QLatin1String("Error"))
        box.setIconPixmap(QPixmap(ERROR_IMAGE));

    auto pairs = std::make_shared<ButtonPairs>();
    for (const QMessageBox::StandardButton standard : buttons) {
        const ButtonText* entry = FindButtonText(standard);
        if (!entry)
            continue;
        // One shared role for these buttons keeps the layout from regrouping them by role.
        QPushButton* button =
            box.addButton(QCoreApplication::translate("AlertBox", entry->text), QMessageBox::NoRole);
        if (entry->active)
            Util::ApplyWidgetStyle(button, QStringLiteral("activeCustomButton"), "styleHint");
        pairs->emplace_back(button, standard);
    }

    // Counted before the hidden button below is added, so only visible choices matter: No, Yes and
    // SaveAll reach three and get the wider spacing.
    if (box.buttons().size() >= 3)
        box.setProperty("customSpacing", true);

    if (!pairs->empty()) {
        // A message box ignores Esc and its close button when it finds no escape button. The
        // hidden reject button gives it one without showing another choice.
        QPushButton* reject = box.addButton(QString(), QMessageBox::RejectRole);
        reject->hide();
    }

    if (escapeButton != QMessageBox::NoButton) {
        // This finds only standard buttons the box already holds, not the custom ones added above;
        // without a match the box's own choice of escape button stays.
        if (QAbstractButton* escape = box.button(escapeButton))
            box.setEscapeButton(escape);
    }

    Util::AlertBox* target = &box;
    // The list is shared, so copies of the function use the same pairs. The button pointers in it
    // belong to the box.
    return [target, pairs]() {
        const int result = target->exec();
        QAbstractButton* clicked = target->clickedButton();
        for (const auto& pair : *pairs) {
            if (pair.first == clicked)
                return pair.second;
        }
        // Reached when the clicked button has no pair, such as a standard button the box was
        // created with; exec then already returned its code.
        return static_cast<QMessageBox::StandardButton>(result);
    };
}

// Blocks until the user answers. The box lives on this stack frame, which is enough because the
// function is run before returning.
QMessageBox::StandardButton ShowOverwriteFileDialog(QWidget* parent)
{
    Util::AlertBox box(Util::AlertBox::Question, QCoreApplication::translate(QT_UTILS_CONTEXT, "Attention"),
                       QCoreApplication::translate(QT_UTILS_CONTEXT, "Overwrite existing file?"),
                       QMessageBox::NoButton, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.SetWidth(320);
    const auto run =
        StyleAlertBox(box, {QMessageBox::No, QMessageBox::Yes, QMessageBox::SaveAll}, QMessageBox::No);
    return run();
}

}  // namespace Tirvane
}  // namespace Zelbor
