#pragma once

// A preset gallery's delegate in a shown list view over three rows whose pictures are flat colours, one
// per icon state (NORMAL; DISABLED; SELECTED for selected and hovered), with the clicks the delegate
// reports written down as "settings", "item <row>" and the like. Users link TirvaneUtil and Qt5::Test.
#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

template <class Delegate>
class GalleryDelegateFixture : public ::testing::Test
{
public:
    static constexpr int PREVIEW_SIZE_ROLE = Tirvane::PresetGalleryModel::PreviewSizeRole;
    static constexpr int PREVIEW_ROLE = Tirvane::PresetGalleryModel::PreviewRole;

    static QColor Normal() { return QColor(200, 40, 40); }
    static QColor Disabled() { return QColor(90, 90, 90); }
    static QColor Selected() { return QColor(40, 40, 200); }

    static bool Near(const QColor& a, const QColor& b, int tolerance = 8)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

protected:
    // The three rows, their pictures of previewSize.
    void Fill(const QSize& previewSize)
    {
        QIcon icon;
        icon.addPixmap(Filled(previewSize, Normal()), QIcon::Normal, QIcon::Off);
        icon.addPixmap(Filled(previewSize, Disabled()), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(Filled(previewSize, Selected()), QIcon::Selected, QIcon::Off);
        icon.addPixmap(Filled(previewSize, Selected()), QIcon::Active, QIcon::Off);
        for (int row = 0; row < 3; ++row) {
            auto* item = new QStandardItem;
            item->setData(previewSize, PREVIEW_SIZE_ROLE);
            item->setData(icon, PREVIEW_ROLE);
            item->setEditable(false);
            model.appendRow(item);
        }
    }

    // The delegate on the view (laid out anew on a selection change when asked), the view shown at size.
    void Show(const QSize& size, bool relayoutOnSelection)
    {
        delegate = new Delegate(view, &view);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        if (relayoutOnSelection)
            QObject::connect(view.selectionModel(), &QItemSelectionModel::selectionChanged,
                             [this] { view.doItemsLayout(); });
        view.resize(size);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QObject::connect(delegate, &Delegate::itemClicked, [this](const QModelIndex& index) {
            events.push_back("item " + std::to_string(index.row()));
        });
    }

    // Writes the signal down as the name.
    template <class Signal>
    void Note(Signal signal, const char* name)
    {
        QObject::connect(delegate, signal, [this, name] { events.push_back(name); });
    }

    QRect Cell(int row) const { return view.visualRect(model.index(row, 0)); }

    void Click(const QPoint& point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.viewport(), button, Qt::NoModifier, point);
        QApplication::processEvents();
    }

    // A press on one cell and a release on another (or the same), sent straight to the delegate as the
    // view sends them, on cells at those rectangles; whether the delegate took both.
    bool PressAndRelease(const QRect& pressCell, const QPoint& pressPoint, int pressRow,
                         const QRect& releaseCell, const QPoint& releasePoint, int releaseRow,
                         Qt::MouseButton button = Qt::LeftButton)
    {
        QStyleOptionViewItem pressOption;
        pressOption.rect = pressCell;
        pressOption.state = QStyle::State_Enabled;
        QStyleOptionViewItem releaseOption = pressOption;
        releaseOption.rect = releaseCell;
        QMouseEvent press(QEvent::MouseButtonPress, pressPoint, button, button, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, releasePoint, button, Qt::NoButton, Qt::NoModifier);
        const bool pressTaken = delegate->editorEvent(&press, &model, pressOption, model.index(pressRow, 0));
        const bool releaseTaken =
            delegate->editorEvent(&release, &model, releaseOption, model.index(releaseRow, 0));
        return pressTaken && releaseTaken;
    }

    // The view's picture while enabled, then while disabled: the selected cell's picture at selectedPoint,
    // another cell's (also in the middle of row 1's cell) at each of otherPoints, and a button's mark at
    // markPoint: white while enabled, grey while disabled.
    void ExpectPicturesFollowTheState(const QPoint& selectedPoint, const QPoint& markPoint,
                                      const std::vector<QPoint>& otherPoints = {})
    {
        const struct
        {
            bool enabled;
            QColor selectedCell;
            QColor otherCell;
            QColor buttonMark;
        } cases[] = {
            {true, Selected(), Normal(), QColor(255, 255, 255)},
            {false, Disabled(), Disabled(), QColor(122, 122, 122)},
        };
        for (const auto& state : cases) {
            view.setEnabled(state.enabled);
            const QImage grab = view.viewport()->grab().toImage();
            EXPECT_TRUE(Near(grab.pixelColor(selectedPoint), state.selectedCell));
            EXPECT_TRUE(Near(grab.pixelColor(Cell(1).center()), state.otherCell));
            EXPECT_TRUE(Near(grab.pixelColor(markPoint), state.buttonMark))
                << grab.pixelColor(markPoint).name().toStdString() << " enabled " << state.enabled;
            for (const QPoint& point : otherPoints)
                EXPECT_TRUE(Near(grab.pixelColor(point), state.otherCell)) << point.x() << "," << point.y();
        }
    }

    QStandardItemModel model;
    QListView view;
    Delegate* delegate = nullptr;
    std::vector<std::string> events;

private:
    static QPixmap Filled(const QSize& size, const QColor& colour)
    {
        QPixmap pixmap(size);
        pixmap.fill(colour);
        return pixmap;
    }
};

}  // namespace Testing
}  // namespace Zelbor
