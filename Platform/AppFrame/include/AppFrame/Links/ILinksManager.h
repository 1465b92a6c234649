#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QString>

#include <string>

namespace Zelbor {
namespace App {

// Turns a link key into the address of the running edition: by its number (the URLKeys values) or by
// its text ("HELP_URL_menu"). A key without an address gives an empty text.
class APPFRAME_EXPORT ILinksManager
{
public:
    virtual ~ILinksManager();

    virtual QString GetUrl(int key) const = 0;
    virtual QString GetUrl(const std::string& key) const = 0;

    // Opens the key's address for the user; false when it has none or it cannot be opened.
    virtual bool OpenUrl(int key) = 0;
    virtual bool OpenUrl(const std::string& key) = 0;
};

}  // namespace App
}  // namespace Zelbor
