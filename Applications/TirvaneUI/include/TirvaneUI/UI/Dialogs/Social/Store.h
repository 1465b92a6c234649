#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <SocialUpload/Store/O0AbstractStore.h>

#include <QMap>
#include <QString>

namespace Zelbor {
namespace SocialIntegration {

// What the social-network protocol keeps across runs (its access token and what belongs to it), in a
// file of its own, never in the preferences: JSON text of keys and values, readable by the user alone
// (file 0600 in a folder 0700, both so from their creation), replaced as a whole by an atomic rename on
// every change so a crash leaves the old or the new content. Values are never logged.
class TIRVANEUI_EXPORT Store : public O0AbstractStore
{
public:
    explicit Store(const QString& filePath, QObject* parent = nullptr);
    ~Store() override;

    QString value(const QString& key, const QString& defaultValue = QString()) override;
    void setValue(const QString& key, const QString& value) override;

    QString FilePath() const { return m_filePath; }

    // "<user's config folder>/<organization>/Accounts/<application settings id>.json", after the
    // running application's customization (Qt's organization and application names without one).
    static QString DefaultPath();

private:
    QMap<QString, QString> Read() const;
    bool Write(const QMap<QString, QString>& values) const;

    QString m_filePath;
};

}  // namespace SocialIntegration
}  // namespace Zelbor
