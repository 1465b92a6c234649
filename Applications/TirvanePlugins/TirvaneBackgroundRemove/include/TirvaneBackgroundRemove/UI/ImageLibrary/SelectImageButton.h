#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImageLibraryWidget.h>

#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>

#include <QPointer>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The panel's "Image file" button: its popup is the background image library.
class TIRVANEBACKGROUNDREMOVE_EXPORT SelectImageButton : public ButtonWithPopup<QToolButton>
{
    Q_OBJECT

public:
    explicit SelectImageButton(QWidget* parent = nullptr);
    ~SelectImageButton() override;

    QPointer<ImageLibraryWidget> ImageLibrary() const { return m_library; }

private:
    QPointer<ImageLibraryWidget> m_library;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
