#include "app/prediction/formula_list_files.h"

#include <QPointer>
#include <QTableWidget>
#include <memory>
#include <set>

#include "app/prediction/result_list.h"
#include "core/prediction/formula_list_file.h"

namespace strikeout {

void exportFormulaList(QWidget* window, QTableWidget* list, const QString& fileName,
                       PageServices& services) {
    std::vector<ListRow> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (isRowChecked(list, row)) {
            rows.push_back(rowCells(list, row));
        }
    }
    const std::string path = exportFileName(fileName.toStdString());
    MessageSink& messages = services.messages;
    services.jobs.post(window, [rows = std::move(rows), path, &messages](JobContext& context) {
        const Status written = writeFormulaListFile(path, rows);
        if (!written) {
            const QString text =
                QString::fromUtf8(kListFileNotWrittenText.data(),
                                  static_cast<qsizetype>(kListFileNotWrittenText.size())) +
                QString::fromStdString(path) + QStringLiteral("\n") +
                QString::fromStdString(written.error());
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
        listed.insert(cellText(list, row, 0).toStdString());
    }
    services.jobs.post(window, [path = fileName.toStdString(), target, &messages,
                                listed = std::move(listed)](JobContext& context) {
        auto read = readFormulaListFile(path);
        if (!read) {
            const QString text =
                QString::fromUtf8(kListFileNotReadText.data(),
                                  static_cast<qsizetype>(kListFileNotReadText.size())) +
                QString::fromStdString(path) + QStringLiteral("\n") +
                QString::fromStdString(read.error());
            context.toUi([&messages, text] { messages.error(text); });
            return;
        }
        auto import = std::make_shared<ListImport>(importableRows(std::move(*read), listed));
        context.toUi([import, target, &messages] {
            if (!target) {
                return;
            }
            for (const ListRow& row : import->rows) {
                appendResultRow(target, row);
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
