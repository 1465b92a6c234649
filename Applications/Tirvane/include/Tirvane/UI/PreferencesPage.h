#pragma once

namespace Zelbor {
namespace Tirvane {

// The tab the preferences dialog opens on.
enum PreferencesPage
{
    GeneralPage = 0,
    SocialPage = 1,
    FilesPage = 2
};

}  // namespace Tirvane
}  // namespace Zelbor
