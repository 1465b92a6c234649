#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequester.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QColor>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSize>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace Zelbor {
namespace Tirvane {

// One row's request for a thumbnail; withdrawn when it goes.
class FilmStripPreviewer : public PreviewRequester
{
public:
    explicit FilmStripPreviewer(std::string path) : m_path(std::move(path)) {}

    void SetPixmap(Mode mode, const QPixmap& pixmap) override
    {
        m_pixmap = pixmap;
        // The callback may drop this requester: call a copy and touch nothing afterwards.
        const auto callback = m_callback;
        const std::string path = m_path;
        callback(path, mode);
    }

    const std::string& Path() const { return m_path; }
    const QPixmap& Pixmap() const { return m_pixmap; }

    std::function<void(const std::string&, Mode)> m_callback = [](const std::string&, Mode) {};

private:
    std::string m_path;
    QPixmap m_pixmap;
};

namespace {

const int registeredFileListType = qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");

}  // namespace

class ModelFilePreview::Impl
{
public:
    std::vector<std::string> files;
    QSize previewSize;
    int borderWidth = 0;
    QColor borderColor;
    QString errorPreviewPath;
    QString emptyPreviewPath;
    // Requests in flight, by file, so that a late answer always reaches the file it was asked for.
    std::map<std::string, std::shared_ptr<FilmStripPreviewer>> pending;
    std::set<std::string> failed;

    QIcon MakeIcon(const QPixmap& pixmap) const
    {
        if (pixmap.isNull())
            return QIcon();
        const auto scaled = [this](const QPixmap& p) {
            return p.scaled(previewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        QIcon icon;
        icon.addPixmap(scaled(pixmap), QIcon::Active, QIcon::Off);

        QPixmap normal = pixmap.copy();
        {
            QPainter painter(&normal);
            QLinearGradient gradient(0, 0, 0, normal.height());
            gradient.setSpread(QGradient::RepeatSpread);
            gradient.setColorAt(0, QColor(0, 0, 0, 71));
            gradient.setColorAt(1, QColor(0, 0, 0, 2));
            painter.fillRect(normal.rect(), gradient);
        }
        icon.addPixmap(scaled(normal), QIcon::Normal, QIcon::Off);

        QPixmap selected = pixmap.copy();
        {
            QPainter painter(&selected);
            painter.setPen(
                QPen(QBrush(borderColor), borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawRect(QRect(QPoint(0, 0), QPoint(previewSize.width() - borderWidth - 1,
                                                        previewSize.height() - borderWidth - 1)));
        }
        icon.addPixmap(scaled(selected), QIcon::Selected, QIcon::Off);
        return icon;
    }
};

ModelFilePreview::ModelFilePreview(QObject* parent)
    : QAbstractListModel(parent), m_impl(std::make_unique<Impl>())
{
    (void)registeredFileListType;
}

ModelFilePreview::~ModelFilePreview() = default;

int ModelFilePreview::rowCount(const QModelIndex&) const
{
    return static_cast<int>(m_impl->files.size());
}

QVariant ModelFilePreview::data(const QModelIndex& index, int role) const
{
    if (role == PreviewSizeRole)
        return m_impl->previewSize;
    if (role != Qt::DecorationRole && role != Qt::ToolTipRole && role != PathRole)
        return QVariant();
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const std::string& path = m_impl->files[static_cast<std::size_t>(index.row())];
    if (role == Qt::ToolTipRole)
        return QString::fromStdString(ioPath(path).filename().utf8string());
    if (role == PathRole)
        return QString::fromStdString(path);

    Impl& impl = *m_impl;
    if (impl.failed.count(path))
        return impl.MakeIcon(QPixmap(impl.errorPreviewPath));
    const auto held = impl.pending.find(path);
    if (held != impl.pending.end()) {
        const QPixmap& interim = held->second->Pixmap();
        return impl.MakeIcon(interim.isNull() ? QPixmap(impl.emptyPreviewPath) : interim);
    }
    auto previewer = std::make_shared<FilmStripPreviewer>(path);
    previewer->RegisterPreviewRequest(QString(), ioPath(path), impl.previewSize.width(),
                                      impl.previewSize.height());
    if (!previewer->Pixmap().isNull())
        return impl.MakeIcon(previewer->Pixmap());
    auto* self = const_cast<ModelFilePreview*>(this);
    previewer->m_callback = [self](const std::string& file, RudidUtil::IPreviewRequester::Mode mode) {
        self->OnSetPixmap(file, mode);
    };
    impl.pending.emplace(path, std::move(previewer));
    return impl.MakeIcon(QPixmap(impl.emptyPreviewPath));
}

bool ModelFilePreview::setData(const QModelIndex&, const QVariant& value, int role)
{
    Impl& impl = *m_impl;
    switch (role) {
        case PathRole: {
            beginResetModel();
            impl.files = value.value<std::vector<std::string>>();
            std::set<std::string> listed(impl.files.begin(), impl.files.end());
            for (auto it = impl.failed.begin(); it != impl.failed.end();)
                it = listed.count(*it) ? std::next(it) : impl.failed.erase(it);
            // Requests of files no longer listed are withdrawn as their requesters go.
            for (auto it = impl.pending.begin(); it != impl.pending.end();)
                it = listed.count(it->first) ? std::next(it) : impl.pending.erase(it);
            endResetModel();
            return true;
        }
        case PreviewSizeRole:
            impl.previewSize = value.toSize();
            return true;
        case BorderWidthRole:
            impl.borderWidth = value.toInt();
            return true;
        case BorderColorRole:
            impl.borderColor = value.canConvert<QColor>() ? value.value<QColor>() : QColor();
            return true;
        case ErrorPreviewRole:
            impl.errorPreviewPath = value.toString();
            return true;
        case EmptyPreviewRole:
            impl.emptyPreviewPath = value.toString();
            return true;
        default:
            return false;
    }
}

void ModelFilePreview::OnSetPixmap(const std::string& path, RudidUtil::IPreviewRequester::Mode mode)
{
    Impl& impl = *m_impl;
    if (mode == RudidUtil::IPreviewRequester::Final || mode == RudidUtil::IPreviewRequester::Failed) {
        const auto held = impl.pending.find(path);
        if (held != impl.pending.end()) {
            // Keep the requester until the manager is done delivering to it.
            std::shared_ptr<FilmStripPreviewer> done = std::move(held->second);
            impl.pending.erase(held);
            if (mode == RudidUtil::IPreviewRequester::Failed &&
                std::find(impl.files.begin(), impl.files.end(), path) != impl.files.end())
                impl.failed.insert(path);
        }
    }
    emit layoutChanged();
}

}  // namespace Tirvane
}  // namespace Zelbor
