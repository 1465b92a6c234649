#pragma once

#include <AppFrame/AppFrameExport.h>

#include <BaseRuntime/Util/Version.h>

#include <QString>

namespace Zelbor {
namespace App {

// The identity of an installed application of the maker: organization, product key, version and
// application name.
//
// Text form: "<organization>:<product>:<version>:<application>", the version as up to four
// dot-separated numbers ("zelbor:albivo:2.1:albivo"). A text without ':' is a bare product key. Any other
// text, or a version that is not up to four non-negative numbers, leaves the fields it concerns empty:
// the whole identity for a wrong number of fields, the version for a wrong version. Blanks around the
// text and the fields are dropped. Version numbers that were not given are -1, so a valid identity has a
// product and a first version number other than -1.
class APPFRAME_EXPORT ProductAppID
{
public:
    // Empty: no fields, the version -1.-1.-1.-1.
    ProductAppID();
    explicit ProductAppID(const QString& text);
    ProductAppID(const QString& organizationId, const QString& productName, const Core::Version& version,
                 const QString& applicationName);

    const QString& GetOrganizationId() const { return m_organizationId; }
    const QString& GetProductName() const { return m_productName; }
    const Core::Version& GetVersion() const { return m_version; }
    const QString& GetApplicationName() const { return m_applicationName; }

    // A product and a first version number.
    bool IsValid() const;
    // The text form; the version's numbers up to the first that was not given.
    QString ToString() const;

    bool operator==(const ProductAppID& other) const { return ToString() == other.ToString(); }
    bool operator!=(const ProductAppID& other) const { return !(*this == other); }
    bool operator<(const ProductAppID& other) const { return ToString() < other.ToString(); }

    // Reads "2", "2.1", ... "2.1.0.7"; anything else gives -1.-1.-1.-1.
    static Core::Version ParseVersion(const QString& text);

private:
    QString m_organizationId;
    QString m_productName;
    Core::Version m_version;
    QString m_applicationName;
};

}  // namespace App
}  // namespace Zelbor
