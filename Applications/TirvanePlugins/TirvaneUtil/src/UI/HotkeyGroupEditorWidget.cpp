/*
 * Lets the user edit one group of hotkeys in a grid, with a name and two key fields in each row.
 * The widget works on its own copy of the hotkeys; each field carries its hotkey name and priority
 * as dynamic properties, and these lead back to the element behind it. An edit goes into the copy
 * only if m_canUse accepts it; otherwise the field falls back to the stored keys. Nothing is saved
 * here: the result is read through hotkeys(), and the reset button just emits a signal with the
 * group name.
 */
#include <TirvaneUtil/UI/HotkeyGroupEditorWidget.h>

#include <TirvaneUtil/UI/KeySequenceEdit.h>
#include <TirvaneUtil/UI/ToolTipWidget.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

// Holds plain pointers to what setupUi creates. The widgets and layouts belong to the widget
// passed in, through Qt's parent chain, so this object deletes nothing.
class Ui_HotkeyEditorWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* header = nullptr;
    QToolButton* resetButton = nullptr;
    QGridLayout* layout = nullptr;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("HotkeyEditorWidget"));
        widget->resize(400, 342);
        widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        widget->setMinimumWidth(400);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(12, 0, 12, 0);
        horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 8, 0, -1);
        horizontalLayout->addItem(new QSpacerItem(24, 24, QSizePolicy::Fixed, QSizePolicy::Minimum));
        header = new QLabel(widget);
        header->setObjectName(QStringLiteral("header"));
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        header->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(header);
        resetButton = new QToolButton(widget);
        resetButton->setObjectName(QStringLiteral("resetButton"));
        resetButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        resetButton->setMinimumSize(0, 0);
        resetButton->setMaximumSize(16777215, 16777215);
        horizontalLayout->addWidget(resetButton);
        verticalLayout->addLayout(horizontalLayout);
        layout = new QGridLayout;
        layout->setObjectName(QStringLiteral("layout"));
        layout->setHorizontalSpacing(12);
        layout->setVerticalSpacing(6);
        layout->setContentsMargins(0, 7, 0, -1);
        verticalLayout->addLayout(layout);
        retranslateUi(widget);
    }

    void retranslateUi(QWidget* widget)
    {
        widget->setWindowTitle(QCoreApplication::translate("HotkeyEditorWidget", "Form"));
        header->setText(QCoreApplication::translate("HotkeyEditorWidget", "Hotkey Group"));
        resetButton->setToolTip(
            QCoreApplication::translate("HotkeyEditorWidget", "Reset hotkeys group to default"));
        resetButton->setText(QCoreApplication::translate("HotkeyEditorWidget", "Reset"));
    }
};

namespace {

const char* const GROUP_EDITOR_HOTKEY_NAME = "HotkeyName";
const char* const GROUP_EDITOR_SEQUENCE_PRIORITY = "SequencePriority";

}  // namespace

// canUse must hold a callable: the checks call it without testing for an empty function.
HotkeyGroupEditorWidget::HotkeyGroupEditorWidget(const Hotkeys& hotkeys, const std::list<QString>& order,
                                                 CanUse canUse, const QString& group, QWidget* parent)
    : QWidget(parent),
      m_ui(new Ui_HotkeyEditorWidget),
      m_hotkeys(hotkeys),
      m_canUse(std::move(canUse)),
      m_group(group.toStdString())
{
    // Qt containers share their data until one side writes; detaching now gives the editor a copy
    // of its own.
    m_hotkeys.detach();
    m_ui->setupUi(this);
    m_ui->header->setText(tr(m_group.c_str()));
    int row = 0;
    for (const QString& name : order) {
        auto* label = new QLabel(tr(name.toUtf8().constData()), this);
        label->setObjectName(QStringLiteral("hotkeyLabel"));
        m_ui->layout->addWidget(label, row, 0);
        const QList<KeySequence> entry = m_hotkeys.value(name);
        for (int priority = 0; priority < 2; ++priority) {
            // The row gets two fields whatever the entry holds: with one sequence, priority 0
            // shows it and priority 1 gets an empty KeySequence, as 1 < 1 is false. A name missing
            // from the map gives two empty fields.
            const KeySequence sequence = priority < entry.size() ? entry[priority] : KeySequence();
            auto* edit = new KeySequenceEdit(sequence, this, sequence.Editable());
            edit->setProperty(GROUP_EDITOR_HOTKEY_NAME, name);
            edit->setProperty(GROUP_EDITOR_SEQUENCE_PRIORITY, priority);
            m_ui->layout->addWidget(edit, row, 1 + priority);
            connect(edit, &QLineEdit::editingFinished, this, &HotkeyGroupEditorWidget::onHotkeyChanged);
        }
        ++row;
    }
    connect(m_ui->resetButton, &QToolButton::clicked, this, [this] { emit reset(m_group); });
}

HotkeyGroupEditorWidget::~HotkeyGroupEditorWidget() = default;

const HotkeyGroupEditorWidget::Hotkeys& HotkeyGroupEditorWidget::hotkeys() const
{
    return m_hotkeys;
}

// Swaps the values but not the rows, which stay as the constructor laid them out; a field whose
// name or priority is missing from the new map keeps its old text.
void HotkeyGroupEditorWidget::setHotkeys(const Hotkeys& hotkeys)
{
    m_hotkeys = hotkeys;
    ResetHotkeys(false);
}

void HotkeyGroupEditorWidget::resetToDefault()
{
    ResetHotkeys(true);
}

void HotkeyGroupEditorWidget::onHotkeyChanged()
{
    auto* edit = qobject_cast<KeySequenceEdit*>(sender());
    if (!edit)
        return;
    const QString name = edit->property(GROUP_EDITOR_HOTKEY_NAME).toString();
    const int priority = edit->property(GROUP_EDITOR_SEQUENCE_PRIORITY).toInt();
    auto entry = m_hotkeys.find(name);
    if (entry == m_hotkeys.end() || priority < 0 || priority >= entry->size())
        return;
    KeySequence& element = (*entry)[priority];
    const KeySequence sequence = edit->keySequence();
    // editingFinished also comes when the field just loses focus. An unchanged sequence has to
    // stop here, or m_canUse would be asked about keys this very element holds.
    if (sequence.matches(element) == QKeySequence::ExactMatch || (sequence.isEmpty() && element.isEmpty()))
        return;
    if (m_canUse(sequence, std::string())) {
        element = sequence;
        return;
    }
    // The refused keys leave the field before the tip appears, so the field and the copy agree
    // again.
    edit->setKeySequence(element);
    auto* tip = new ToolTipWidget(QString(), edit);
    tip->Show(edit->mapToGlobal(QPoint(3, 25)),
              QStringLiteral("<FONT COLOR=white>") +
                  tr("Chosen hotkey already used. Please select a different one.") +
                  QStringLiteral("</FONT>"),
              3000, true, ToolTipWidget::ClipLeft);
}

// Writes the stored sequences back into the fields. With reset set, each element that has a field
// first returns to its default; m_canUse is not asked, so a conflict check is up to the caller.
void HotkeyGroupEditorWidget::ResetHotkeys(bool reset)
{
    for (KeySequenceEdit* edit : findChildren<KeySequenceEdit*>()) {
        const QString name = edit->property(GROUP_EDITOR_HOTKEY_NAME).toString();
        if (name.isEmpty())
            continue;
        const int priority = edit->property(GROUP_EDITOR_SEQUENCE_PRIORITY).toInt();
        auto entry = m_hotkeys.find(name);
        if (entry == m_hotkeys.end() || priority < 0 || priority >= entry->size())
            continue;
        KeySequence& element = (*entry)[priority];
        if (reset)
            element.Reset();
        edit->setKeySequence(element);
    }
}

// Gathers the defaults from the whole map, with or without a field. The set merges equal ones and
// the empty sequence is dropped: defaults Ctrl+Z, Ctrl+Z and an empty text give just Ctrl+Z.
std::set<QKeySequence> HotkeyGroupEditorWidget::defaultHotkeys() const
{
    std::set<QKeySequence> defaults;
    for (const QList<KeySequence>& entry : m_hotkeys) {
        for (const KeySequence& element : entry)
            defaults.insert(QKeySequence(element.Default(), QKeySequence::NativeText));
    }
    defaults.erase(QKeySequence());
    return defaults;
}

// Stops at the first sequence m_canUse refuses for the group; an empty set has no conflict.
bool HotkeyGroupEditorWidget::hasConflictedHotkeys(const std::set<QKeySequence>& sequences,
                                                   const std::string& group) const
{
    for (const QKeySequence& sequence : sequences) {
        if (!m_canUse(sequence, group))
            return true;
    }
    return false;
}

void HotkeyGroupEditorWidget::resetConflictedHotkeys(const std::set<QKeySequence>& sequences,
                                                     const std::string& group)
{
    // The answers are collected before the first element is cleared, so clearing one cannot sway
    // the answer for another.
    std::vector<QKeySequence> conflicted;
    for (const QKeySequence& sequence : sequences) {
        if (!m_canUse(sequence, group))
            conflicted.push_back(sequence);
    }
    for (KeySequenceEdit* edit : findChildren<KeySequenceEdit*>()) {
        auto entry = m_hotkeys.find(edit->property(GROUP_EDITOR_HOTKEY_NAME).toString());
        const int priority = edit->property(GROUP_EDITOR_SEQUENCE_PRIORITY).toInt();
        if (entry == m_hotkeys.end() || priority < 0 || priority >= entry->size())
            continue;
        KeySequence& element = (*entry)[priority];
        for (const QKeySequence& sequence : conflicted) {
            // Two fields with the same refused sequence are both cleared: the break ends the
            // search for this field, and the outer loop goes on to the next.
            if (static_cast<const QKeySequence&>(element) == sequence) {
                element = KeySequence(QString(), QString());
                edit->setKeySequence(element);
                break;
            }
        }
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
