#include <TirvaneUI/UI/FileInfo.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

FileInfo::FileInfo(std::shared_ptr<IWorkspaceController> document, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_document(std::move(document))
{
    setObjectName(QStringLiteral("FileInfo"));
    setWindowTitle(tr("File information"));
    auto* column = new QVBoxLayout(this);
    m_rows = new QFormLayout;
    column->addLayout(m_rows);

    const QFileInfo file(m_document ? m_document->GetFileName() : QString());
    const QSize size = m_document ? m_document->GetSnapshot().size() : QSize();
    const auto addRow = [this](const QString& title, const QString& value) {
        auto* label = new QLabel(value, this);
        // File names are shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_rows->addRow(title, label);
    };
    addRow(tr("File name"), file.fileName());
    addRow(tr("Folder"), QDir::toNativeSeparators(file.absolutePath()));
    addRow(tr("Size"), size.isValid() ? tr("%1 x %2 px").arg(size.width()).arg(size.height()) : QString());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

FileInfo::~FileInfo() = default;

QString FileInfo::Value(const QString& title) const
{
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        auto* label = qobject_cast<QLabel*>(m_rows->itemAt(row, QFormLayout::LabelRole)
                                                ? m_rows->itemAt(row, QFormLayout::LabelRole)->widget()
                                                : nullptr);
        QLayoutItem* field = m_rows->itemAt(row, QFormLayout::FieldRole);
        if (label && label->text() == title && field)
            if (auto* value = qobject_cast<QLabel*>(field->widget()))
                return value->text();
    }
    return QString();
}

}  // namespace Tirvane
}  // namespace Zelbor
