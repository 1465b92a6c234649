/*
 * A tool button whose popup holds the image library.
 */
#include <TirvaneBackgroundRemove/UI/ImageLibrary/SelectImageButton.h>

#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

const QPoint IMAGES_LIBRARY_OFFSET(0, -12);

}  // namespace

SelectImageButton::SelectImageButton(QWidget* parent) : ButtonWithPopup<QToolButton>(parent)
{
    // The popup is the library's parent, so the library closes it by hiding its parent. The
    // button's own parent is passed as owner for the file chooser, because the popup is hidden by
    // then.
    m_library = new ImageLibraryWidget(parent, popup());
    SetPopupOffset(IMAGES_LIBRARY_OFFSET);
    auto* layout = new QVBoxLayout(popup());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    popup()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    layout->addWidget(m_library);
}

SelectImageButton::~SelectImageButton() = default;

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
