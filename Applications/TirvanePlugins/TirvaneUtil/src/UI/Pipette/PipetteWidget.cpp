/*
 * Builds the small frameless panel that shows a colour as a swatch, three channel values and a hex
 * code, and a variant with an enlarged pixel grid below them. SetColor fills the values and
 * SetScreenArea the grid; both may resize the panel through FitSize, which also passes the limits
 * to the graphics scene proxy if there is one. The last colour is kept so that a language change
 * can write the values again.
 */
#include <TirvaneUtil/UI/Pipette/PipetteWidget.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace {

const QColor BACKGROUND(17, 27, 41, 229);

}  // namespace

// The widgets belong to Qt's parent and child tree, so these pointers own nothing. The colour
// stays invalid until the first SetColor, which is what changeEvent tests.
struct PipetteWidget::Ui
{
    QGridLayout* grid = nullptr;
    QWidget* palette = nullptr;
    QLabel* red = nullptr;
    QLabel* green = nullptr;
    QLabel* blue = nullptr;
    QLabel* hex = nullptr;
    QColor color;
};

PipetteWidget::PipetteWidget(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui>())
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PipetteWidget"));
    resize(210, 25);
    setMinimumSize(210, 24);
    setMaximumSize(210, 25);
    Ui& ui = *m_ui;
    ui.grid = new QGridLayout(this);
    ui.grid->setObjectName(QStringLiteral("gridLayout"));
    ui.grid->setSpacing(5);
    ui.grid->setContentsMargins(5, 5, 5, 5);
    ui.palette = new QWidget(this);
    ui.palette->setObjectName(QStringLiteral("palette"));
    ui.palette->setFixedSize(30, 14);
    ui.grid->addWidget(ui.palette, 0, 0);
    auto* labels = new QHBoxLayout();
    labels->setObjectName(QStringLiteral("labelsLayout"));
    labels->setSpacing(4);
    const auto makeLabel = [this, labels](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        labels->addWidget(label);
        return label;
    };
    ui.red = makeLabel("red");
    ui.green = makeLabel("green");
    ui.blue = makeLabel("blue");
    ui.hex = makeLabel("hex");
    ui.hex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.grid->addLayout(labels, 0, 1);
    Retranslate();
}

PipetteWidget::~PipetteWidget() = default;

void PipetteWidget::SetColor(const QColor& color)
{
    Ui& ui = *m_ui;
    ui.color = color;
    ui.palette->setStyleSheet(
        QStringLiteral("#%1{background-color: %2;}").arg(ui.palette->objectName(), color.name()));
    ui.red->setText(QCoreApplication::translate("PipetteWidget", "R:%1").arg(color.red()));
    ui.green->setText(QCoreApplication::translate("PipetteWidget", "G:%1").arg(color.green()));
    ui.blue->setText(QCoreApplication::translate("PipetteWidget", "B:%1").arg(color.blue()));
    ui.hex->setText(color.name().toUpper());
    // Wide enough for the widest values in the panel's font, which the style sheet may set after the panel
    // was made: a narrower panel would cut the name's hash sign and first digits.
    const QFontMetrics metrics(ui.hex->font());
    // The hex code is measured as a hash sign with six equal digits, for each of the sixteen
    // digits, and each channel as its two-character prefix with 888. The 3 * 4 below stands for
    // the three gaps of 4 between the four labels. The result does not depend on the present
    // colour, so the panel does not change width from one colour to the next.
    int widest = 0;
    for (const QChar digit : QStringLiteral("0123456789ABCDEF"))
        widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral("#") + QString(6, digit)));
    for (QLabel* label : {ui.red, ui.green, ui.blue})
        widest += metrics.horizontalAdvance(label->text().left(2) + QStringLiteral("888")) + 1;
    const QMargins margins = ui.grid->contentsMargins();
    const int needed = margins.left() + ui.palette->width() + ui.grid->horizontalSpacing() + widest + 3 * 4 +
                       margins.right();
    // The panel only grows here, and the -1 leaves the height alone, so a grid below the values
    // keeps its room.
    if (needed > width())
        FitSize(QSize(needed, -1));
}

void PipetteWidget::SetScreenArea(const QPixmap&) {}

QGridLayout* PipetteWidget::Grid() const
{
    return m_ui->grid;
}

// Fixes each given dimension by making its minimum and maximum equal; a negative one is left as it
// is. Qt resizes the widget as its limits change, so size() at the end is already the new size for
// the proxy.
void PipetteWidget::FitSize(const QSize& size)
{
    // Shown over the screen, the panel lies in a scene: its proxy keeps the size limits it took from the
    // panel when the panel was embedded, so it is given the new ones.
    QGraphicsProxyWidget* proxy = graphicsProxyWidget();
    if (size.width() >= 0) {
        setMinimumWidth(size.width());
        setMaximumWidth(size.width());
        if (proxy) {
            proxy->setMaximumWidth(size.width());
            proxy->setMinimumWidth(size.width());
        }
    }
    if (size.height() >= 0) {
        setMinimumHeight(size.height());
        setMaximumHeight(size.height());
        if (proxy) {
            proxy->setMaximumHeight(size.height());
            proxy->setMinimumHeight(size.height());
        }
    }
    if (proxy)
        proxy->resize(this->size());
}

// Nothing is filled in behind a translucent window, so the panel paints its own ground, at an
// alpha of 229 out of 255.
void PipetteWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BACKGROUND);
}

void PipetteWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Retranslate puts the bare templates with %1 back, so it has to run before SetColor fills
        // in the numbers.
        Retranslate();
        if (m_ui->color.isValid())
            SetColor(m_ui->color);
    }
}

void PipetteWidget::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("PipetteWidget", "Form"));
    m_ui->red->setText(QCoreApplication::translate("PipetteWidget", "R:%1"));
    m_ui->green->setText(QCoreApplication::translate("PipetteWidget", "G:%1"));
    m_ui->blue->setText(QCoreApplication::translate("PipetteWidget", "B:%1"));
    m_ui->hex->setText(QCoreApplication::translate("PipetteWidget", "#BBBBBB"));
}

PixelGridPipetteWidget::PixelGridPipetteWidget(QWidget* parent) : PipetteWidget(parent)
{
    m_gridLabel = new QLabel(this);
    m_gridLabel->setObjectName(QStringLiteral("PixelGridPipetteWidgetLabel"));
    m_gridLabel->setAlignment(Qt::AlignCenter);
    m_ui->grid->addWidget(m_gridLabel, 1, 0, 1, 2);
    // Until there is a grid to show its row takes no room from the values.
    m_gridLabel->hide();
}

// Draws each pixel of the area as a block of 15 by 15 on a pitch of 16, which leaves a black line
// between neighbours: column 2 covers x 32 to 46 and x 47 stays black. Blocks are cut off at the
// image's edge. A width or height of zero or less gives a null image, while an empty area still
// gives a black one with the cross.
QImage PixelGridPipetteWidget::MakeGrid(const QImage& area, int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    for (int row = 0; row < area.height(); ++row) {
        for (int column = 0; column < area.width(); ++column) {
            const QRgb color = area.pixel(column, row);
            for (int y = 16 * row; y <= 16 * row + 14 && y < height; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 16 * column; x <= 16 * column + 14 && x < width; ++x)
                    line[x] = color;
            }
        }
    }
    // At a width of 143, room for nine blocks, cx is 71, the middle of block 4 (x 64 to 78). The
    // white cross lies on a wider black one, so it shows on light and dark colours alike.
    const int cx = width / 2;
    const int cy = height / 2;
    const auto put = [&image](int x, int y, QRgb color) {
        if (image.valid(x, y))
            image.setPixel(x, y, color);
    };
    for (int x = cx - 1; x <= cx + 1; ++x)
        for (int y = cy - 6; y <= cy + 6; ++y)
            put(x, y, qRgb(0, 0, 0));
    for (int x = cx - 6; x <= cx + 6; ++x)
        for (int y = cy - 1; y <= cy + 1; ++y)
            put(x, y, qRgb(0, 0, 0));
    for (int d = -5; d <= 5; ++d) {
        put(cx, cy + d, qRgb(255, 255, 255));
        put(cx + d, cy, qRgb(255, 255, 255));
    }
    return image;
}

void PixelGridPipetteWidget::SetScreenArea(const QPixmap& area)
{
    if (!m_gridLabel)
        return;
    const QImage grid = MakeGrid(area.toImage(), m_gridWidth, m_gridHeight);
    m_gridLabel->setPixmap(QPixmap::fromImage(grid));
    m_gridLabel->setVisible(!grid.isNull());
    // The panel grows to hold the grid under the values (margins of 5, the values' row of 15 as in the
    // panel without a grid, and the spacing of 5 above the grid): held at the values' height, the grid's
    // row would squeeze them and cut their text.
    if (grid.isNull())
        return;
    // A grid of 143 by 143 gives a height of 173, and a width of 210 stays, since 153 is less.
    // Taking the larger keeps a width that SetColor asked for.
    const QSize fitting(std::max(width(), grid.width() + 10), grid.height() + 30);
    if (size() != fitting)
        FitSize(fitting);
}

PipetteWidget* CreatePixelGridPipetteWidget(const PipetteWidgetInitializer&, QWidget* parent)
{
    return new PixelGridPipetteWidget(parent);
}

// The panel is made without a parent, so the caller has to take charge of it, and must expect
// nullptr for an unknown type.
PipetteWidget* CreatePipetteWidget(const PipetteWidgetInitializer& initializer)
{
    switch (initializer.type) {
        case 0:
            return CreatePixelGridPipetteWidget(initializer, nullptr);
        case 1:
            return CreateWhiteBalancePipetteWidget(initializer, nullptr);
        default:
            return nullptr;
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
