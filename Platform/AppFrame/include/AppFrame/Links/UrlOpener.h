#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QUrl>

#include <functional>

namespace Zelbor {
namespace App {

// Opens an address for the user; true when it was handed on.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Only web and mail addresses are opened: http, https and mailto, well formed.
APPFRAME_EXPORT bool IsOpenableUrl(const QUrl& url);

// The default opener: an openable address goes to the desktop's handler (QDesktopServices); anything
// else is refused with a warning.
APPFRAME_EXPORT bool OpenUrlOnDesktop(const QUrl& url);

}  // namespace App
}  // namespace Zelbor
