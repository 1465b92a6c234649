#include <TirvaneUI/UI/Dialogs/ShareDialog.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <utility>

namespace Zelbor {
namespace Tirvane {

ShareDialog::ShareDialog(std::shared_ptr<IWorkspaceController> document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ShareDialog"));
    setWindowTitle(tr("Share"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ShareDialog::~ShareDialog() = default;

bool ShareDialog::Exec()
{
    return exec() == QDialog::Accepted;
}

}  // namespace Tirvane
}  // namespace Zelbor
