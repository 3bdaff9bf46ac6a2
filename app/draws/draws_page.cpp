#include "app/draws/draws_page.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/draws/draw_list.h"
#include "app/draws/draw_prize_view.h"
#include "app/draws/drawn_order_line.h"
#include "app/jobs/file_dialog.h"
#include "app/jobs/fitted_text.h"
#include "app/jobs/job_failures.h"
#include "core/backtest/backtest.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "core/draws/draw_entry.h"
#include "core/draws/draw_import.h"
#include "core/draws/web_update.h"
#include "core/ledger/ledger_rejudge.h"
#include "core/ledger/ledger_report.h"

namespace strikeout {
namespace {

const QString kAll = QStringLiteral("全部");
const QString kDatabaseError = QStringLiteral("数据库错误：");
// A long view reaches the list in slices, so the window keeps drawing in between.
constexpr std::size_t kSlice = 500;
// The page is laid out for this width; the list may give up some of its own to a narrower one.
constexpr int kLaidOutWidth = 798;
constexpr int kListWidth = 576;
constexpr int kListCanGiveUp = 216;
constexpr int kLeastListHeight = 100;
constexpr int kLeastPrizeHeight = 60;

QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct Caption {
    const char* name;
    const char* text;
    QRect place;
};

constexpr Caption kCaptions[] = {
    {"标签4", "期号", {590, 51, 56, 24}},
    {"标签2", "开奖日期", {590, 83, 56, 24}},
    {"标签_出球顺序", "出球", {593, 170, 39, 24}},
};

// Each box is wide enough for two digits at the window's font; a row of boxes starts at the
// same left edge and steps by one box and a gap.
constexpr int kBallWidth = 23;
constexpr int kBallLeft = 648;
constexpr int kBallStep = 25;

constexpr int ballLeft(std::size_t k) {
    return kBallLeft + static_cast<int>(k) * kBallStep;
}

QString wordOf(std::string_view word) {
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

template <class Widget>
Widget* place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

DrawsPage::DrawsPage(PageServices& services, QWidget* parent, std::string site)
    : QWidget(parent), services_(services), game_(*services.game), site_(std::move(site)) {
    setObjectName(QStringLiteral("窗口_开奖记录"));
    resize(798, 489);
    buildControls();
    // The entry form and the selected draw's prizes stand right of the list.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow() && control->x() > list_->geometry().right()) {
            formColumn_.emplace_back(control, control->x());
        }
    }
    // Small enough for a window of 683 by 384 to show the form beside the list and scroll down
    // to the rest.
    setMinimumSize(kLaidOutWidth - kListCanGiveUp, prizeTable_->y() + kLeastPrizeHeight + 3);
    proposeNewDraw();
    connect(this, &DrawsPage::drawsChanged, this, &DrawsPage::proposeNextIssue);
    showJobFailures(updateJobs_, services_.messages);
    // The program waits for the running job before it ends: an update must not keep it alive.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this,
                [stop = stop_] { stop->request(); });
    }
}

DrawsPage::~DrawsPage() {
    stop_->request();
}

// The focus given at creation does not survive the move under the main window's banner, so the
// first time the page comes into view the first red box takes it again: the proposed issue and
// date are ready and the user types the numbers.
void DrawsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownBefore_) {
        shownBefore_ = true;
        redEdits_[0]->setFocus();
    }
}

// The list reaches down to the page's bottom edge, whatever room the window gives the page; on
// a page narrower than it was laid out for, the entry form beside the list keeps to the right
// edge and the list gives up the width.
void DrawsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int shift = std::clamp(width() - kLaidOutWidth, -kListCanGiveUp, 0);
    for (const auto& [control, x] : formColumn_) {
        control->move(x + shift, control->y());
    }
    list_->resize(kListWidth + shift, std::max(kLeastListHeight, height() - list_->y() - 3));
    prizeTable_->resize(prizeTable_->width(),
                        std::max(kLeastPrizeHeight, height() - prizeTable_->y() - 3));
}

void DrawsPage::buildControls() {
    // Wide enough for "全部" at the window's font.
    countBox_ = place(new QComboBox(this), "组合框_几期", {13, 21, 56, 20});
    countBox_->addItems({"50", "100", "200", "500", kAll});
    countBox_->setCurrentIndex(0);
    viewButton_ =
        place(new QPushButton(QStringLiteral("查看"), this), "按钮_查看", {73, 16, 60, 25});
    updateButton_ =
        place(new QPushButton(QStringLiteral("更新"), this), "按钮_更新记录", {141, 16, 60, 25});
    stopButton_ =
        place(new QPushButton(QStringLiteral("停止"), this), "按钮_停止更新", {204, 16, 36, 25});
    stopButton_->setEnabled(false);
    countBox_->setToolTip(QStringLiteral("查看最近多少期"));
    viewButton_->setToolTip(QStringLiteral("列出最近几期的开奖记录，最新的在前"));
    updateButton_->setToolTip(QStringLiteral("从开奖网站读取新的开奖结果并存入数据库"));
    stopButton_->setToolTip(QStringLiteral("停止正在进行的更新，已读到的开奖结果照样存入"));
    // Two lines high: the longest end of an update says why the reading stopped.
    progressLabel_ = place(new QLabel(this), "标签1", {242, 12, 340, 38});
    progressLabel_->setWordWrap(true);
    list_ = place(new DrawList(game_, this), "超级列表框1", {4, 52, kListWidth, 434});
    for (const Caption& caption : kCaptions) {
        place(new QLabel(QString::fromUtf8(caption.text), this), caption.name, caption.place);
    }
    place(new QLabel(wordOf(game_.words.red), this), "标签3", {593, 116, 39, 24});
    place(new QLabel(wordOf(game_.words.blue), this), "标签5", {594, 143, 39, 24});
    issueEdit_ = place(new QLineEdit(this), "编辑框_期号", {648, 51, 80, 20});
    dateEdit_ = place(new QLineEdit(this), "编辑框_开奖日期", {648, 83, 80, 20});
    const auto redsDrawn = static_cast<std::size_t>(game_.redsDrawn);
    for (std::size_t k = 0; k < redsDrawn; ++k) {
        const std::string name = "编辑框_红" + std::to_string(k + 1);
        redEdits_.push_back(
            place(new QLineEdit(this), name.c_str(), {ballLeft(k), 117, kBallWidth, 20}));
        redEdits_[k]->setToolTip(wordOf(game_.redNames[k]));
    }
    // The first back box keeps its one name (编辑框_蓝); a second is 编辑框_蓝2.
    for (std::size_t k = 0; k < static_cast<std::size_t>(game_.bluesDrawn); ++k) {
        const std::string name = k == 0 ? "编辑框_蓝" : "编辑框_蓝" + std::to_string(k + 1);
        blueEdits_.push_back(
            place(new QLineEdit(this), name.c_str(), {ballLeft(k), 144, kBallWidth, 20}));
        blueEdits_[k]->setToolTip(wordOf(game_.blueNames[k]));
    }
    // The drawn order may stay empty: the order the reds are typed in is then the order drawn.
    const QString red = wordOf(game_.words.red);
    for (std::size_t k = 0; k < redsDrawn; ++k) {
        const std::string name = "编辑框_出" + std::to_string(k + 1);
        orderEdits_.push_back(
            place(new QLineEdit(this), name.c_str(), {ballLeft(k), 171, kBallWidth, 20}));
        orderEdits_[k]->setToolTip(
            QStringLiteral("出球顺序（可不填）：这一期%1摇出的先后；不填时按上面%1的顺序")
                .arg(red));
    }
    addButton_ = place(new QPushButton(QStringLiteral("添加"), this), "按钮3", {648, 200, 80, 32});
    addButton_->setToolTip(QStringLiteral("存入上面这一期；期号已存在时改成上面的号码"));
    importButton_ =
        place(new QPushButton(QStringLiteral("导入"), this), "按钮_导入", {648, 238, 80, 28});
    importButton_->setToolTip(
        QStringLiteral("从浏览器保存的开奖文件导入（17500、中彩网、福彩网或 CSV）"));
    importDialog_ = new QFileDialog(this, QStringLiteral("导入开奖文件"));
    importDialog_->setObjectName(QStringLiteral("对话框_导入"));
    importDialog_->setWindowModality(Qt::WindowModal);
    importDialog_->setFileMode(QFileDialog::ExistingFile);
    importDialog_->setNameFilters(
        {QStringLiteral("开奖文件 (*.txt *.json *.csv)"), QStringLiteral("所有文件 (*)")});
    dressFileDialog(importDialog_);
    // The selected draw's drawn order and prizes, under the entry boxes.
    drawnOrderLabel_ = place(new QLabel(this), "标签_出球", {590, 272, 205, 18});
    drawnOrderLabel_->setToolTip(QString::fromStdString(drawnOrderTip(game_)));
    prizeLabel_ = place(new QLabel(this), "标签_奖金", {590, 290, 205, 34});
    prizeLabel_->setWordWrap(true);
    prizeLabel_->setToolTip(QStringLiteral("列表中选中的这一期的销售额、奖池和各奖级的中奖情况"));
    prizeTable_ = place(new QTableWidget(0, static_cast<int>(kPrizeColumns.size()), this),
                        "表格_奖金", {590, 326, 205, 160});
    QStringList columns;
    for (const char* column : kPrizeColumns) {
        columns << QString::fromUtf8(column);
    }
    prizeTable_->setHorizontalHeaderLabels(columns);
    prizeTable_->verticalHeader()->hide();
    prizeTable_->verticalHeader()->setDefaultSectionSize(prizeTable_->fontMetrics().height() + 4);
    // Wide enough for "福运奖", ten million winners and a ten-million amount at the window's font.
    prizeTable_->setColumnWidth(0, 48);
    prizeTable_->setColumnWidth(1, 68);
    prizeTable_->setColumnWidth(2, 203 - 48 - 68);  // the rest of 205 inside the frame
    // A scroll bar, when a rule's grades outgrow the table, takes its room from the amounts.
    prizeTable_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    prizeTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prizeTable_->setSelectionMode(QAbstractItemView::NoSelection);
    prizeTable_->setFocusPolicy(Qt::NoFocus);
    prizeTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menu_ = new QMenu(QStringLiteral("操作"), this);
    menu_->setObjectName(QStringLiteral("菜单_操作"));
    QAction* remove = menu_->addAction(QStringLiteral("删除"));

    connect(viewButton_, &QPushButton::clicked, this, &DrawsPage::view);
    connect(updateButton_, &QPushButton::clicked, this, &DrawsPage::runUpdate);
    connect(stopButton_, &QPushButton::clicked, this, [this] { stop_->request(); });
    connect(addButton_, &QPushButton::clicked, this, &DrawsPage::addOrChange);
    connect(importButton_, &QPushButton::clicked, importDialog_, qOverload<>(&QFileDialog::open));
    connect(importDialog_, &QFileDialog::fileSelected, this, &DrawsPage::importFile);
    // The file name box's completion list is a window of its own: it closes with the dialog
    // instead of staying over the page.
    connect(importDialog_, &QDialog::finished, this, [this] {
        for (QCompleter* completer : importDialog_->findChildren<QCompleter*>()) {
            if (QAbstractItemView* popup = completer->popup(); popup && popup->isVisible()) {
                popup->hide();
            }
        }
    });
    connect(list_, &QWidget::customContextMenuRequested, this, &DrawsPage::showMenu);
    connect(list_, &QTableWidget::itemSelectionChanged, this,
            [this] { showPrizes(list_->currentIssue()); });
    connect(remove, &QAction::triggered, this, &DrawsPage::deleteCurrent);
}

void DrawsPage::proposeNewDraw() {
    dateEdit_->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    redEdits_[0]->setFocus();
    proposeNextIssue();
}

// The greatest stored issue plus one, so that "添加" never overwrites a stored draw unasked.
void DrawsPage::proposeNextIssue() {
    Database& db = services_.database;
    services_.jobs.run<std::string>(
        this,
        [&db] {
            // Without a readable history the first issue is proposed; the list says why.
            const auto greatest = greatestIssue(db);
            return proposedNextIssue(greatest ? *greatest : std::nullopt);
        },
        [this](std::string issue) { issueEdit_->setText(QString::fromStdString(issue)); });
}

void DrawsPage::view() {
    const QString count = countBox_->currentText();
    const std::optional<int> limit = count == kAll ? std::nullopt : std::optional(count.toInt());
    Database& db = services_.database;
    DrawList* list = list_;
    services_.jobs.post(this, [this, &db, limit, list](JobContext& context) {
        auto read = readDraws(db, limit);
        context.toUi([list] { list->removeAllRows(); });
        if (!read) {
            // Without a database there is nothing to list; the start-up says why.
            if (db.isOpen()) {
                context.toUi([this, error = read.error()] {
                    services_.messages.error(QString::fromStdString(error));
                });
            }
            return;
        }
        auto draws = std::make_shared<const std::vector<Draw>>(std::move(*read));
        for (std::size_t from = 0; from < draws->size(); from += kSlice) {
            context.toUi([list, draws, from] {
                auto end = draws->begin() +
                           static_cast<std::ptrdiff_t>(std::min(draws->size(), from + kSlice));
                list->appendDraws(
                    std::vector<Draw>(draws->begin() + static_cast<std::ptrdiff_t>(from), end));
            });
        }
    });
}

void DrawsPage::runUpdate() {
    updateButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    setFittedText(progressLabel_, fromStd(readingStartedLabel()));
    QPointer<DrawsPage> self(this);
    updateJobs_.post(this, [self, path = services_.databasePath.toStdString(), site = site_,
                            stop = stop_](JobContext& context) {
        // A connection of its own: the page's other work goes on meanwhile. Without a database
        // file the draws are listed and the label says they were not stored.
        Database db;
        const Status opened = path.empty() ? Status(Error{"没有打开数据库"}) : db.open(path);
        WebUpdateOptions options;
        options.site = site;
        options.cancel = stop.get();
        WebUpdateEvents events{
            [&context, self](const std::string& label) {
                context.toUi(
                    [self, text = fromStd(label)] { setFittedText(self->progressLabel_, text); });
            },
            [&context, self](const std::vector<PageDraw>& draws) {
                context.toUi([self, draws] { self->list_->appendPageDraws(draws); });
            }};
        // The library's statistics follow the draws in the same transaction, over the new draws
        // only: a failed refresh stores neither.
        options.beforeCommit = [&db]() -> Status {
            const LibraryRefresh refresh = refreshLibrary(db);
            return refresh.ok ? success() : Status(Error{refresh.line});
        };
        const auto newestBefore =
            opened ? greatestIssue(db) : Result<std::optional<std::string>>(Error{opened.error()});
        WebUpdateResult result = runWebUpdate(db, options, events);
        if (!result.stored && !opened) {
            result.label = notStoredLabel(opened.error());
        }
        // The player's plays for the draws just stored, judged at once.
        if (result.inserted > 0 && newestBefore) {
            if (auto lines = ledgerLinesAfterUpdate(db, newestBefore->value_or("")); lines) {
                for (const std::string& line : *lines) {
                    result.label += "；" + line;
                }
            }
        }
        const bool drawsChanged = result.inserted > 0 || result.ordersFilled > 0;
        db.close();
        context.toUi([self, text = fromStd(result.label), drawsChanged, stored = result.stored] {
            setFittedText(self->progressLabel_, text);
            self->services_.messages.status(text);
            self->updateButton_->setEnabled(true);
            self->stopButton_->setEnabled(false);
            self->stop_->clear();
            if (drawsChanged) {
                // The shared connection's cached draws must be read again.
                self->services_.database.noteDrawsChangedElsewhere();
            }
            if (!stored) {
                // The draws read stay listed: the label says they were not stored.
                self->services_.messages.error(text);
            } else {
                // Stored: the list starts again at the newest stored draw.
                self->view();
            }
            emit self->drawsChanged();
        });
    });
}

void DrawsPage::importFile(const QString& path) {
    importButton_->setEnabled(false);
    Database& db = services_.database;
    services_.jobs.run<std::string>(
        this,
        [&db, file = path.toStdString()] {
            // The library's statistics follow the draws in the same transaction.
            std::string label;
            const auto refresh = changeDrawsWithLibrary(db, [&]() -> Result<bool> {
                auto result = importDrawFile(db, file, ImportOptions{});
                if (!result) {
                    return Error{result.error()};
                }
                label = result->label;
                return result->added > 0 || result->replaced > 0 || result->ordersFilled > 0;
            });
            return refresh ? label : importFailedLabel(refresh.error());
        },
        [this](std::string label) {
            setFittedText(progressLabel_, fromStd(label));
            importButton_->setEnabled(true);
            view();  // the list starts again at the newest stored draw
            emit drawsChanged();
        });
}

namespace {

// What a write of the boxes came to.
struct Stored {
    EntryOutcome outcome = EntryOutcome::NotStored;
    std::string why;      // what is wrong with the boxes (Invalid)
    std::string failure;  // why nothing was stored, when the database refused
    // Set instead when the issue is stored already: nothing was written, the user is asked.
    std::optional<std::string> question;
    // Set instead when the reds were not typed smallest first: nothing was written, the user
    // chooses how they are stored.
    std::optional<std::string> orderQuestion;
    std::optional<std::string> plays;  // how many plays of a changed draw were judged anew
};

Stored storeEntry(Database& db, const DrawEntry& entry) {
    std::optional<PlaysBeforeChange> plays;
    if (auto check = checkDrawEntry(db, entry); check && check->outcome == EntryOutcome::Changed) {
        plays = playsBeforeChange(db, check->typed.issue);
    }
    // The library's statistics follow the draw in the same transaction.
    Stored stored;
    const auto refresh = changeDrawsWithLibrary(db, [&]() -> Result<bool> {
        const auto added = addOrChangeDraw(db, entry, &stored.why);
        if (!added) {
            return Error{added.error()};
        }
        stored.outcome = *added;
        return stored.outcome == EntryOutcome::Added || stored.outcome == EntryOutcome::Changed;
    });
    if (!refresh) {
        // Without a database the page says nothing, as for any draw not stored.
        stored = Stored{};
        stored.failure = db.isOpen() ? refresh.error() : std::string();
    } else if (stored.outcome == EntryOutcome::Changed) {
        stored.plays = playsAfterChange(db, plays);
    }
    return stored;
}

}  // namespace

void DrawsPage::addOrChange() {
    DrawEntry entry{issueEdit_->text().toStdString(),
                    dateEdit_->text().toStdString(),
                    {},
                    blueEdits_[0]->text().toStdString()};
    if (blueEdits_.size() > 1) {
        entry.blue2 = blueEdits_[1]->text().toStdString();
    }
    for (std::size_t k = 0; k < redEdits_.size(); ++k) {
        entry.reds[k] = redEdits_[k]->text().toStdString();
        entry.drawnOrder[k] = orderEdits_[k]->text().toStdString();
    }
    addEntry(entry, true);
}

// Stores the boxes' draw once the user has answered what there is to ask: how reds typed out of
// order are stored (when `askRedOrder`), then whether a stored draw is replaced.
void DrawsPage::addEntry(const DrawEntry& entry, bool askRedOrder) {
    Database& db = services_.database;
    QPointer<DrawsPage> self(this);
    const auto report = [self](const Stored& stored) {
        if (!self) {
            return;
        }
        MessageSink& messages = self->services_.messages;
        if (!stored.failure.empty()) {
            messages.error(kDatabaseError + fromStd(stored.failure));
            return;
        }
        if (stored.outcome == EntryOutcome::Invalid) {
            messages.error(fromStd(invalidEntryMessage(stored.why)));
            return;
        }
        QString text = fromStd(entryMessage(stored.outcome));
        if (stored.plays) {
            text += QLatin1Char('\n') + fromStd(*stored.plays);
        }
        // The status line no longer holds the fault of an earlier try.
        messages.status(text);
        if (!text.isEmpty()) {
            messages.notice(text);
        }
        self->view();  // the list starts again at the newest stored draw
        emit self->drawsChanged();
    };
    services_.jobs.run<Stored>(
        this,
        [&db, entry, askRedOrder] {
            const auto check = checkDrawEntry(db, entry);
            if (check && check->outcome != EntryOutcome::Invalid) {
                // The reds typed out of order are stored only as the user chooses.
                if (askRedOrder && !redsAscending(check->typed, db.game())) {
                    Stored ask;
                    ask.orderQuestion = redOrderQuestion(check->typed, db.game());
                    return ask;
                }
                // A stored issue is replaced only once the user has seen both draws.
                if (check->outcome == EntryOutcome::Changed && check->stored) {
                    Stored ask;
                    ask.question = overwriteQuestion(*check->stored, check->typed, db.game());
                    return ask;
                }
            }
            return storeEntry(db, entry);
        },
        [self, entry, report](Stored stored) {
            if (!self) {
                return;
            }
            if (stored.orderQuestion) {
                Message question{fromStd(*stored.orderQuestion), MessageIcon::None,
                                 MessageButtons::TwoAnswersCancel};
                question.answers = {fromStd(kStoreAscending), fromStd(kStoreAsTyped)};
                self->services_.messages.ask(question, [self, entry](MessageAnswer answer) {
                    if (answer == MessageAnswer::Cancel || !self) {
                        return;
                    }
                    DrawEntry chosen = entry;
                    chosen.redOrder =
                        answer == MessageAnswer::First ? RedOrder::Ascending : RedOrder::AsTyped;
                    self->addEntry(chosen, false);
                });
                return;
            }
            if (!stored.question) {
                report(stored);
                return;
            }
            Message question{fromStd(*stored.question), MessageIcon::None,
                             MessageButtons::OkCancel};
            self->services_.messages.show(question, [self, entry, report](bool accepted) {
                if (!accepted || !self) {
                    return;
                }
                Database& db = self->services_.database;
                self->services_.jobs.run<Stored>(
                    self, [&db, entry] { return storeEntry(db, entry); }, report);
            });
        });
}

namespace {

// What the page shows of the selected draw.
struct SelectedDraw {
    std::string drawnOrder;  // its line, empty when the draw is not stored
    DrawPrizeView prizes;
};

}  // namespace

void DrawsPage::showPrizes(const QString& issue) {
    if (issue.isEmpty()) {
        drawnOrderLabel_->clear();
        prizeLabel_->clear();
        prizeTable_->setRowCount(0);
        return;
    }
    Database& db = services_.database;
    services_.jobs.run<SelectedDraw>(
        this,
        [&db, issue = issue.toStdString()] {
            SelectedDraw selected;
            if (const auto draw = readDraw(db, issue); draw && *draw) {
                selected.drawnOrder = drawnOrderLine((*draw)->drawnOrder, db.game());
            }
            auto prizes = readPrizes(db, issue);
            selected.prizes =
                prizes ? drawPrizeView(*prizes, db.game()) : DrawPrizeView{prizes.error(), {}};
            return selected;
        },
        [this, issue](SelectedDraw selected) {
            if (list_->currentIssue() != issue) {
                return;  // another draw was selected meanwhile: its own view follows
            }
            drawnOrderLabel_->setText(fromStd(selected.drawnOrder));
            const DrawPrizeView& view = selected.prizes;
            prizeLabel_->setText(fromStd(view.summary));
            prizeTable_->setRowCount(static_cast<int>(view.rows.size()));
            for (int row = 0; row < prizeTable_->rowCount(); ++row) {
                for (int column = 0; column < prizeTable_->columnCount(); ++column) {
                    auto* cell =
                        new QTableWidgetItem(fromStd(view.rows[static_cast<std::size_t>(row)]
                                                              [static_cast<std::size_t>(column)]));
                    if (column > 0) {
                        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    }
                    prizeTable_->setItem(row, column, cell);
                }
            }
        });
}

void DrawsPage::showMenu(const QPoint& position) {
    if (list_->currentRow() >= 0) {
        menu_->popup(list_->viewport()->mapToGlobal(position));
    }
}

void DrawsPage::deleteCurrent() {
    const QString issue = list_->currentIssue();
    if (issue.isEmpty()) {
        return;
    }
    QPointer<DrawsPage> self(this);
    Database& db = services_.database;
    services_.jobs.run<std::string>(
        this,
        [&db, issue = issue.toStdString()] {
            // The question names the draw; one no longer stored is named by its issue.
            const auto stored = readDraw(db, issue);
            return deleteQuestion(issue, stored ? *stored : std::nullopt, db.game());
        },
        [self, issue](const std::string& text) {
            Message question{fromStd(text), MessageIcon::None, MessageButtons::OkCancel};
            self->services_.messages.show(question, [self, issue](bool accepted) {
                if (accepted && self) {
                    self->deleteAnswered(issue);
                }
            });
        });
}

void DrawsPage::deleteAnswered(const QString& issue) {
    QPointer<DrawsPage> self(this);
    Database& db = services_.database;
    services_.jobs.run<bool>(
        this,
        [&db, issue = issue.toStdString()] {
            // The library's statistics follow the draws in the same transaction.
            return changeDrawsWithLibrary(db,
                                          [&]() -> Result<bool> {
                                              if (auto deleted = deleteDraw(db, issue); !deleted) {
                                                  return Error{deleted.error()};
                                              }
                                              return true;
                                          })
                .ok();
        },
        [self](bool deleted) {
            if (deleted) {
                self->view();
                emit self->drawsChanged();
                self->services_.messages.status(fromStd(kDeletedMessage));
                self->services_.messages.notice(fromStd(kDeletedMessage));
            }
        });
}

}  // namespace strikeout
