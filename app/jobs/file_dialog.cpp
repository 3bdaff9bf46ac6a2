#include "app/jobs/file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace strikeout {
namespace {

// The columns of the dialog's file model.
enum Column { Name = 0, Size = 1, Kind = 2, Modified = 3 };

// Shows the file model's size, kind and date in Chinese: the model itself follows the system's
// locale, which may be English when the interface is Chinese.
class ChineseFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr || role != Qt::DisplayRole || index.column() == Name) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
            case Size:
                return info.isDir() ? QString()
                                    : chinese_.formattedDataSize(
                                          info.size(), 1, QLocale::DataSizeTraditionalFormat);
            case Kind:
                return info.isDir() ? QStringLiteral("文件夹")
                                    : QIdentityProxyModel::data(index, role);
            case Modified:
                return chinese_.toString(info.lastModified(), QStringLiteral("yyyy-MM-dd HH:mm"));
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kTitles[] = {"名称", "大小", "类型", "修改日期"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < 4) {
            return QString::fromUtf8(kTitles[section]);
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QLocale chinese_{QLocale::Chinese, QLocale::China};
};

}  // namespace

void dressFileDialog(QFileDialog* dialog) {
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setProxyModel(new ChineseFileColumns(dialog));
    dialog->resize(840, 500);
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(Name, QHeaderView::Stretch);
        for (int column : {Size, Kind, Modified}) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
}

}  // namespace strikeout
