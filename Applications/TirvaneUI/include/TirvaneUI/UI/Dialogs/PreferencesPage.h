#pragma once

namespace Zelbor {
namespace Tirvane {

// The tab the preferences dialog opens on. Every int is a value of the type: a number that names no
// tab opens the general one.
enum PreferencesPage : int
{
    GeneralPage = 0,  // language, updates, statistics, logs, last session
    SocialPage = 1,   // the Facebook account
    FilesPage = 2,    // the working folder for temporary files
};

}  // namespace Tirvane
}  // namespace Zelbor
