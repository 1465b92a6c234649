#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/Utils/Restorable.h>

#include <QComboBox>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QValidator>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QListWidget;
class QToolButton;

namespace Zelbor {
namespace Util {
class AsyncService;
}  // namespace Util
namespace Tirvane {
namespace TirvaneText {

// Accepts the text of a listed family; any other text is not yet acceptable, and fixup turns it into the
// fallback family.
class TIRVANETEXT_EXPORT FontValidator : public QValidator
{
    Q_OBJECT

public:
    FontValidator(const QStringList& families, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    void SetFallback(const QString& family) { m_fallback = family; }

private:
    QStringList m_families;
    QString m_fallback;
};

// The font chooser of the text panel: the installed families in three groups (the five most recently
// chosen, a few popular ones, all others), each painted with a sample of itself; a search mode in which
// the user types a family with completion; and the sizes offered for the current family. The font
// database is read by a background task; the box fills itself once that task has ended.
class TIRVANETEXT_EXPORT FontFamilyCombobox : public QComboBox, public Restorable
{
    Q_OBJECT

public:
    struct FontFamily
    {
        int group = 1;  // 0 popular, 1 other
        QString family;
        std::set<int> sizes;
    };

    // What the background task gathers; it touches nothing else.
    struct InitData
    {
        QStringList families;
        std::vector<FontFamily> items;
        int maxFamilyWidth = 0;
        int maxSampleWidth = 0;
        QFont font;
    };

    // The sizes offered for a family the list does not hold.
    static const std::set<int>& DefaultSizes();
    // The recent families of a first start, most recent first.
    static const QStringList& DefaultRecentFamilies();
    // The popular families, in the order they are listed.
    static const QStringList& PopularFamilies();
    // Reads the font database: what the background task does (on any thread).
    static void Setup(InitData& data);

    explicit FontFamilyCombobox(QWidget* parent = nullptr);
    ~FontFamilyCombobox() override;

    // Starts reading the font database; loaded runs on this thread once the box is filled.
    void Init(std::function<void()> loaded);
    void SetCurrentFont(const std::string& family);
    const std::set<int>& CurrentFontSizes() const { return m_currentSizes; }
    const QStringList& RecentFamilies() const { return m_recent; }
    // The width of the drop-down list, set once the list is loaded.
    int ListWidth() const { return m_listWidth; }

    void LoadSettings() override;
    void SaveSettings() const override;

signals:
    void updateFontSizes();
    void exitSearchMode();

public slots:
    void OnSearchModeChanged(bool on = true);
    void OnFontFamilyChanged(const QString& family);
    void OnExitSearchMode();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Loaded(const InitData& data, const std::function<void()>& loaded);
    void OnFontFamilyChangedImpl(const QString& family, bool refill);
    void FillFontsFamilyComboBox();
    void SelectNeighbour(const QString& family);
    const FontFamily* Find(const QString& family) const;

    std::vector<FontFamily> m_items;
    std::set<int> m_currentSizes;
    QStringList m_recent;
    QString m_previousFamily;
    QString m_nextFamily;
    QListWidget* m_list = nullptr;
    QPointer<FontValidator> m_validator;
    QPointer<QToolButton> m_clearButton;
    int m_listWidth = 0;
    std::unique_ptr<Util::AsyncService> m_service;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
