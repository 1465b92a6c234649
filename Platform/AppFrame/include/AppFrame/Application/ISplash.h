#pragma once

#include <AppFrame/AppFrameExport.h>

#include <string>

class QColor;
class QFont;

namespace Zelbor {
namespace App {

// The splash screen shown while the application starts; the application hides it when it starts.
class APPFRAME_EXPORT ISplash
{
public:
    virtual ~ISplash();

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void UpdateStatus(const std::string& status) = 0;
    virtual void SetStatusColor(const QColor& color) = 0;
    virtual void SetStatusFont(const QFont& font) = 0;
};

}  // namespace App
}  // namespace Zelbor
