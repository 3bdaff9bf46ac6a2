#include "app/prediction/formula_list_files.h"

#include <QPointer>
#include <QTableWidget>
#include <memory>
#include <set>

#include "app/prediction/result_list.h"
#include "core/common/formula_with_kind.h"
#include "core/prediction/formula_list_file.h"

namespace strikeout {
namespace {

// Where a row keeps its kind: on the first cell's item, beside the check state.
constexpr int kKindRole = Qt::UserRole + 1;

}  // namespace

FormulaKind rowKind(const QTableWidget* list, int row) {
    const QTableWidgetItem* item = list->item(row, 0);
    if (item == nullptr) {
        return FormulaKind::Number;
    }
    const QVariant kind = item->data(kKindRole);
    return kind.isValid() ? FormulaKind::ofCode(kind.toInt()) : FormulaKind::Number;
}

void setRowKind(QTableWidget* list, int row, FormulaKind kind) {
    if (QTableWidgetItem* item = list->item(row, 0)) {
        item->setData(kKindRole, kind.code());
    }
}

void exportFormulaList(QWidget* window, QTableWidget* list, const QString& fileName,
                       PageServices& services) {
    std::vector<ListRow> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (isRowChecked(list, row)) {
            rows.push_back(listFileRow({rowCells(list, row), rowKind(list, row)}));
        }
    }
    const std::string path = exportFileName(fileName.toStdString());
    MessageSink& messages = services.messages;
    services.jobs.post(window, [rows = std::move(rows), path, &messages](JobContext& context) {
        const Status written = writeFormulaListFile(path, rows);
        if (!written) {
            const QString text = QString::fromStdString(written.error());
            context.toUi([&messages, text] { messages.error(text); });
        }
    });
}

void importFormulaList(QWidget* window, QTableWidget* list, const QString& fileName,
                       PageServices& services) {
    QPointer<QTableWidget> target(list);
    MessageSink& messages = services.messages;
    std::set<std::string> listed;
    for (int row = 0; row < list->rowCount(); ++row) {
        listed.insert(withKindName(cellText(list, row, 0).toStdString(), rowKind(list, row)));
    }
    services.jobs.post(window, [path = fileName.toStdString(), target, &messages,
                                listed = std::move(listed)](JobContext& context) {
        auto read = readFormulaListFile(path);
        if (!read) {
            const QString text = QString::fromStdString(read.error());
            context.toUi([&messages, text] { messages.error(text); });
            return;
        }
        auto import = std::make_shared<ListImport>(importableRows(std::move(*read), listed));
        context.toUi([import, target, &messages] {
            if (!target) {
                return;
            }
            for (const KindedRow& row : import->rows) {
                appendResultRow(target, row.cells);
                setRowKind(target, target->rowCount() - 1, row.kind);
            }
            const QString note = QString::fromStdString(listImportNote(*import));
            messages.status(note);
            if (import->notFormulas > 0) {
                messages.notice(note);
            }
        });
    });
}

}  // namespace strikeout
