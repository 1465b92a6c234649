#pragma once

// What the tests of a preset-gallery panel reach in it by object name: its children, the gallery list
// ("listView"), the page shown ("stackedWidget"), a preset's row and the selected preset; and a translator
// that marks the texts it is given with their context. Users link TirvaneUtil.
#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <QItemSelectionModel>
#include <QListView>
#include <QModelIndex>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <string>
#include <utility>

namespace Zelbor {
namespace Testing {

class GalleryPanelAccess
{
public:
    virtual ~GalleryPanelAccess() = default;

protected:
    // The panel under test.
    virtual QWidget* PanelWidget() const = 0;

    template <class T>
    T* Child(const char* name) const
    {
        return PanelWidget()->findChild<T*>(QString::fromLatin1(name));
    }
    QListView* List() const { return Child<QListView>("listView"); }
    int Page() const { return Child<QStackedWidget>("stackedWidget")->currentIndex(); }

    // The gallery's row of the preset; invalid when none has it.
    QModelIndex Row(const char* preset) const
    {
        const QModelIndexList hits = List()->model()->match(
            List()->model()->index(0, 0), Tirvane::PresetGalleryModel::PresetIdRole,
            QString::fromLatin1(preset), 1, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        return hits.isEmpty() ? QModelIndex() : hits.front();
    }
    // The selected preset's name; empty without a selection.
    std::string SelectedPreset() const
    {
        const QModelIndexList selected = List()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? std::string()
                                  : selected.front()
                                        .data(Tirvane::PresetGalleryModel::PresetIdRole)
                                        .toString()
                                        .toStdString();
    }
};

// Translates the given source texts, as a loaded catalogue would, into "<context>|<text>"; others stay.
class ContextMarkingTranslator : public QTranslator
{
public:
    explicit ContextMarkingTranslator(QStringList texts) : m_texts(std::move(texts)) {}

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString text = QString::fromLatin1(source);
        return m_texts.contains(text) ? QLatin1String(context) + QLatin1Char('|') + text : QString();
    }
    bool isEmpty() const override { return false; }

private:
    QStringList m_texts;
};

}  // namespace Testing
}  // namespace Zelbor
