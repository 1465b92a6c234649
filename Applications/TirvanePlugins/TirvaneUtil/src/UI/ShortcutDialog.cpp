/*
 * Lets the user edit hotkeys group by group in a modal-style dialog. Groups come from the helper's
 * hotkeys map, and each one becomes an editor widget recorded under its group name in m_editors.
 * While the dialog is open the editors hold the current state, so conflict checks and resets query
 * them and not m_groups. The helper's map is assigned in onSaveClicked, after the editors'
 * contents have been gathered into m_groups. Layout and button texts live in a separate UI class
 * that must be set up before anything else touches its widgets.
 */
#include <TirvaneUtil/UI/ShortcutDialog.h>

#include <TirvaneUtil/UI/HotkeyGroupEditorWidget.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

// Holds the dialog's widget pointers, which stay null until setupUi has run. Editors are added to
// verticalLayout_2 inside the scrolled context widget, while the button row in frame sits outside
// it and so stays in view.
class Ui_ShortcutDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* context = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* saveButton = nullptr;
    QToolButton* cancelButton = nullptr;

    void setupUi(QDialog* dialog)
    {
        // A name given by the creator wins, so style sheets or lookups that rely on it keep
        // working.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ShortcutDialog"));
        dialog->resize(612, 400);
        dialog->setMinimumSize(0, 0);
        dialog->setSizeGripEnabled(false);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(6, 6, 6, 0);
        scrollArea = new QScrollArea(dialog);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setMinimumSize(0, 0);
        scrollArea->setFrameShape(QFrame::Panel);
        scrollArea->setFrameShadow(QFrame::Sunken);
        scrollArea->setLineWidth(0);
        // With the horizontal bar off and the context resizable, the content follows the viewport
        // width. Content that cannot shrink that far is cut off, not scrollable.
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setWidgetResizable(true);
        context = new QWidget;
        context->setObjectName(QStringLiteral("context"));
        // This matches the space left at the initial size: 612 - 6 - 6 = 600 wide, and 400 - 6
        // (top margin) - 48 (button frame) = 346 high.
        context->setGeometry(QRect(0, 0, 600, 346));
        context->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        verticalLayout_2 = new QVBoxLayout(context);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setContentsMargins(0, 0, 0, 12);
        // The context was created without a parent; the scroll area takes ownership here. Its
        // layout has to exist before this call, because Qt does not show a content widget whose
        // layout is added later.
        scrollArea->setWidget(context);
        verticalLayout->addWidget(scrollArea);
        frame = new QFrame(dialog);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        frame->setFixedHeight(48);
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(QFrame::Raised);
        frame->setLineWidth(0);
        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(12);
        // A margin of -1 keeps the style's default for that side, so only left and right are fixed
        // here.
        horizontalLayout->setContentsMargins(0, -1, 18, -1);
        // The expanding spacer takes the spare width and pushes both buttons to the right edge.
        horizontalLayout->addItem(new QSpacerItem(463, 19, QSizePolicy::Expanding, QSizePolicy::Minimum));
        saveButton = new QToolButton(frame);
        saveButton->setObjectName(QStringLiteral("saveButton"));
        horizontalLayout->addWidget(saveButton);
        cancelButton = new QToolButton(frame);
        cancelButton->setObjectName(QStringLiteral("cancelButton"));
        horizontalLayout->addWidget(cancelButton);
        verticalLayout->addWidget(frame);
        retranslateUi(dialog);
        QObject::connect(saveButton, &QToolButton::clicked, dialog, &QDialog::accept);
        QObject::connect(cancelButton, &QToolButton::clicked, dialog, &QDialog::reject);
    }

    // Needs the buttons to exist, so setupUi calls it after creating them. It runs again on each
    // language change and therefore sets nothing but texts.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("ShortcutDialog", "Hotkey editor"));
        saveButton->setText(QCoreApplication::translate("ShortcutDialog", "Save"));
        cancelButton->setText(QCoreApplication::translate("ShortcutDialog", "Cancel"));
    }
};

ShortcutDialog::ShortcutDialog(HotkeysHelper& helper, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags),
      RestorableGeometry(QPointer<QWidget>(this)),
      m_ui(new Ui_ShortcutDialog),
      m_helper(helper),
      m_groups(helper.hotkeysMap())
{
    // Must come first: the code below uses the context widget, its layout and the save button.
    m_ui->setupUi(this);
    // Net effect on the flags: the maximize button is on and the context help button is off,
    // whatever the caller passed.
    setWindowFlags((windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)) |
                   Qt::WindowMaximizeButtonHint);
    LoadSettings();

    // The check looks at m_editors when it is called, not when it is created, so it also sees
    // editors added later in the loop. It captures this and must not be used after the dialog is
    // gone.
    const auto check = [this](const QKeySequence& sequence, const std::string& group) {
        return canUse(sequence, group);
    };
    for (std::size_t index = 0; index < m_groups.size(); ++index) {
        const auto& group = m_groups[index];
        // The index selects both the group and its order from the helper, so m_groups has to keep
        // the sequence of the helper's map up to this point.
        auto* editor = new HotkeyGroupEditorWidget(group.second, m_helper.hotkeysOrder(index), check,
                                                   QString::fromStdString(group.first), m_ui->context);
        m_editors.emplace_back(group.first, editor);
        m_ui->verticalLayout_2->addWidget(editor);
        // Separators go between groups only: with three groups, the first and second get a line
        // and the last does not. Comparing index + 1 also avoids subtracting from an unsigned
        // size.
        if (index + 1 < m_groups.size()) {
            auto* line = new QFrame(editor);
            line->setObjectName(QStringLiteral("hotkeyLine"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            editor->layout()->addWidget(line);
        }
        connect(editor, &HotkeyGroupEditorWidget::reset, this, &ShortcutDialog::resetGroup);
    }
    m_ui->verticalLayout_2->addItem(
        new QSpacerItem(400, 400, QSizePolicy::Expanding, QSizePolicy::Expanding));

    // Done after the loop so that the editors already exist when the customization handles the
    // dialog. With another application class, or no manager, this step is skipped.
    if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance())) {
        if (const auto customization = application->GetCustomizationManager())
            customization->UpdateControls(this);
    }
    connect(m_ui->saveButton, &QToolButton::clicked, this, &ShortcutDialog::onSaveClicked);
}

// Runs however the dialog was closed, so SaveSettings is called after Cancel as well as after
// Save.
ShortcutDialog::~ShortcutDialog()
{
    SaveSettings();
}

// Tells whether a sequence is free in the other groups. The group's own editor is skipped, so
// duplicates inside one group are not detected here. An empty sequence means no hotkey and can be
// shared freely.
bool ShortcutDialog::canUse(const QKeySequence& sequence, const std::string& group) const
{
    if (sequence.isEmpty())
        return true;
    for (const auto& [name, editor] : m_editors) {
        if (name == group)
            continue;
        for (const QList<KeySequence>& entry : editor->hotkeys()) {
            for (const KeySequence& held : entry) {
                // Only an exact match blocks. Ctrl+K against a held "Ctrl+K, Ctrl+C" is a partial
                // match and is accepted.
                if (sequence.matches(held) == QKeySequence::ExactMatch)
                    return false;
            }
        }
    }
    return true;
}

const std::list<std::pair<std::string, HotkeyGroupEditorWidget*>>& ShortcutDialog::GroupEditors() const
{
    return m_editors;
}

// Works in two passes over the other editors: the first only asks whether any of them clashes with
// the defaults, the second changes them after the user agrees. An unknown group name does nothing.
void ShortcutDialog::resetGroup(std::string groupHeader)
{
    HotkeyGroupEditorWidget* target = nullptr;
    for (const auto& [name, editor] : m_editors) {
        if (name == groupHeader) {
            target = editor;
            break;
        }
    }
    if (!target)
        return;
    const std::set<QKeySequence> defaults = target->defaultHotkeys();
    bool conflict = false;
    for (const auto& [name, editor] : m_editors) {
        if (name != groupHeader && editor->hasConflictedHotkeys(defaults, groupHeader)) {
            conflict = true;
            break;
        }
    }
    if (!conflict) {
        target->resetToDefault();
        return;
    }
    Util::AlertBox box(Util::AlertBox::Information, tr("Attention"),
                       tr("There are some conflict hotkeys. Do you want to reset?"),
                       QMessageBox::Ok | QMessageBox::Cancel, this);
    StyleAlertBox(box, {}, QMessageBox::NoButton);
    // Only the caption changes; the button keeps its Ok identity, which the result check below
    // depends on.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(tr("Continue"));
    // Only "Continue" resets; Cancel, Escape and the close button change nothing.
    if (box.Exec() != QMessageBox::Ok)
        return;
    // The other groups resolve their clashes first, before the target takes its defaults back.
    for (const auto& [name, editor] : m_editors) {
        if (name != groupHeader)
            editor->resetConflictedHotkeys(defaults, groupHeader);
    }
    target->resetToDefault();
}

// accept() was connected earlier, in setupUi, and Qt calls slots in connection order, so the
// dialog is already closing here. A caller blocked in exec() still resumes only after this slot
// has finished.
void ShortcutDialog::onSaveClicked()
{
    // Clearing first keeps a repeated save from appending every group a second time.
    m_groups.clear();
    for (const auto& [name, editor] : m_editors)
        m_groups.emplace_back(name, editor->hotkeys());
    m_helper.hotkeysMap() = m_groups;
}

void ShortcutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor
