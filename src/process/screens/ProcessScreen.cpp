/*
 * Builds and runs the modal production screen of one mixer unit, and the window that corrects its
 * batch records by hand. openProcessScreen() opens the day table first and then shows
 * ProcessScreen, whose grid edits that table through a cursor model. The buttons generate, upload,
 * print and list the batches by calling functions that share the areas of ctx.data() and the
 * fields of ctx.state. A model has to let go of its cursor before the area behind it is closed or
 * rewritten, so several methods detach, work and attach again. CorrectionWindow edits the batch
 * table and rewrites the print file from it on closing.
 */
#include "process/screens/ProcessScreen.h"

#include "common/Cp949.h"
#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "masterdata/FieldCheck.h"
#include "masterdata/screens/PickListDialog.h"
#include "platform/devices/LinePrinter.h"
#include "platform/report/Page.h"
#include "platform/report/Report.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "process/BatchCorrection.h"
#include "process/BatchGenerator.h"
#include "process/MaterialComparison.h"
#include "process/ProcessDay.h"
#include "process/ProductionUnit.h"
#include "process/SetUp.h"
#include "process/screens/SetUpScreen.h"
#include "shell/ErrorHandler.h"
#include "shell/screens/GuardedApplication.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace process {
namespace {

const QString kGeneratedLine = QStringLiteral("생성된 배치 자료입니다 (실제 계량값 아님)");

// The stored field's rule for a typed cell: its width in bytes, or its digits and places.
QString fieldProblem(const tables::Field& f, const QString& typed, const QString& header)
{
    using masterdata::ColumnRule;
    switch (f.type) {
    case tables::FieldType::Numeric:
    case tables::FieldType::Float: {
        // The stored width includes the decimal point, so a field of width 8 with 2 places leaves
        // 7 digits, and one of width 4 without places keeps all 4.
        const int digits = f.width - (f.decimals > 0 ? 1 : 0);
        return masterdata::columnProblem(ColumnRule::number(digits, f.decimals, false), typed, header);
    }
    case tables::FieldType::Character: return masterdata::columnProblem(ColumnRule::text(f.width), typed, header);
    default: return {};
    }
}

void refuseBox(AppContext& ctx, const QString& message)
{
    // An empty message shows nothing, so callers can pass an error text on without testing it.
    if (!message.isEmpty()) ctx.prompter().tell(QStringLiteral("작업중지"), message, prompt::Icon::Stop);
}

QPushButton* makeButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a grid cell could then
    // press one.
    b->setAutoDefault(false);
    return b;
}

// Null when no set-up screen is open or the object is of another class; callers have to test it.
SetUpScreen* setUpScreen(AppContext& ctx) { return qobject_cast<SetUpScreen*>(ctx.state.super_name.data()); }

}  // namespace

// Expects the day table to stand in area::DayTable already; openProcessScreen() sees to that.
// hogi_ is a copy taken here, and it decides which buttons the window shows.
ProcessScreen::ProcessScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), hogi_(ctx.state.hogi)
{
    setObjectName(QStringLiteral("SUP_SONG"));
    setWindowTitle(QStringLiteral("송장입력(%1)").arg(hogi_));
    move(ctx.state.vleft, ctx.state.vtop);
    QFont gulim = font();
    gulim.setFamilies({QStringLiteral("굴림체"), QStringLiteral("NanumGothicCoding"), gulim.family()});
    setFont(gulim);
    ctx.state.form_name = QStringLiteral("SUP_SONG");
    ctx.state.old_colm = QStringLiteral("Column1");

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("송장 입력"));
    label1->setObjectName(QStringLiteral("Label1"));
    QFont big = label1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    label1->setFont(big);
    top->addWidget(label1);
    top->addStretch(1);
    auto* label7 = new QLabel(ctx.state.tform7);
    label7->setObjectName(QStringLiteral("Label7"));
    top->addWidget(label7);
    outer->addLayout(top);

    grid4_ = new QTableView;
    grid4_->setObjectName(QStringLiteral("Grid4"));
    grid4_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid4_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid4_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto text = [](const char* header, const char* field, int width) {
        return ui::GridColumn(QString::fromUtf8(header), QString::fromLatin1(field), width, ui::Mask::text(), true);
    };
    ui::GridColumn number(QStringLiteral("번호"), QString(), 45);
    number.recordNumber = true;
    // The positions matter: 3 is 배합코드, 5 is TON and 6 is 시간 for the leave handlers below, and
    // sortBy() accepts 1 and 3 to 7. A column put in between has to be carried through both.
    QList<ui::GridColumn> columns{ui::GridColumn::deleteMarkColumn(), number,
                                  text("M", "MSX", 30), text("배합코드", "BCODE", 65), text("규격명", "BHAP", 220),
                                  ui::GridColumn(QStringLiteral("TON"), QStringLiteral("LUBE"), 55, ui::Mask::number(2, false), true),
                                  text("시간", "TIME", 45), text("차번호", "CNO", 50), text("거래코드", "scode", 70),
                                  text("거래처명", "saho", 160), text("현장코드", "hcode", 70), text("현장명", "hyun", 160)};
    tables::Cursor* day = ctx.data().area(area::DayTable);
    if (day) day->setHideDeleted(false);
    model_ = new ui::CursorTableModel(day, columns, this);
    model_->setCheck([this](const tables::Field& f, const QString& typed, int column) {
        return fieldProblem(f, typed, model_->columns()[column].header);
    });
    connect(model_, &ui::CursorTableModel::editRefused, this,
            [this](const QModelIndex&, const QString& message) { refuseBox(ctx_, message); });
    model_->setColourRule([this](const tables::Cursor&, int, int column) {
        ui::CellColours c;
        // Only field columns are painted: the delete mark and 번호 stay plain, though 번호 can be the
        // sort column and then has a red header.
        if (column == highlighted_ && highlighted_ > 1) c.background = QColor(255, 255, 0);
        return c;
    });
    model_->setHeaderRule([this](int column, int role) -> QVariant {
        if (role == Qt::ForegroundRole && column == highlighted_) return QColor(255, 0, 0);
        // The current sort column is red and bold; those sorted by earlier stay bold.
        if (role == Qt::FontRole && (column == highlighted_ || bold_.contains(column))) {
            QFont f = grid4_->horizontalHeader()->font();
            f.setBold(true);
            return f;
        }
        return {};
    });
    styleGrid(grid4_, ctx.ribbonStyle);
    ui::bindGrid(grid4_, model_);
    ui::appendOnDown(grid4_, model_, true);
    grid4_->horizontalHeader()->setSectionsClickable(true);
    grid4_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(grid4_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { sortBy(section); });
    // Connected after bindGrid(), because a view gets a new selection model when its model is set.
    connect(grid4_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid()) ctx_.state.recpos = model_->recnoOfRow(current.row());
                if (!previous.isValid() || previous == current) return;
                // The record number is taken now, while the row still points at it; a sort or an
                // append could shift rows before the timer fires.
                const int recno = model_->recnoOfRow(previous.row());
                const int column = previous.column();
                // Put off until the view has finished changing cells: the handlers move the cursor
                // and may open a pick list, which must not happen inside the selection signal.
                // With this as context the call is dropped if the screen is gone.
                QTimer::singleShot(0, this, [this, recno, column] {
                    if (column == 3) mixCodeLeft(recno);
                    else if (column == 5) tonnesLeft();
                    else if (column == 6) timeLeft(recno);
                });
            });
    // Enter in a 시간 cell (the editor closing) takes the time band at once.
    connect(grid4_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        const QModelIndex at = grid4_->currentIndex();
        if (!at.isValid() || at.column() != 6) return;
        const int recno = model_->recnoOfRow(at.row());
        QTimer::singleShot(0, this, [this, recno] { timeLeft(recno); });
    });
    outer->addWidget(grid4_, 1);

    auto* row1 = new QHBoxLayout;
    auto* tonLabel = new QLabel(QStringLiteral("TON"));
    tonLabel->setObjectName(QStringLiteral("Label2"));
    row1->addWidget(tonLabel);
    text2_ = new QLineEdit;
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    text2_->setAlignment(Qt::AlignRight);
    text2_->setMaximumWidth(110);
    row1->addWidget(text2_);
    auto* command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("자료 생성 및 인쇄"));
    auto* command7 = makeButton(QStringLiteral("Command7"), QStringLiteral("A4 인쇄        "));
    auto* command9 = makeButton(QStringLiteral("Command9"), QStringLiteral("수동 수정"));
    auto* command3 = makeButton(QStringLiteral("Command3"), QStringLiteral("전체 전송"));
    auto* command8 = makeButton(QStringLiteral("Command8"), QStringLiteral("온도 전송"));
    auto* command10 = makeButton(QStringLiteral("Command10"), QStringLiteral("계량 전송"));
    auto* command2 = makeButton(QStringLiteral("Command2"), QStringLiteral("재료량계산"));
    for (QPushButton* b : {command1, command7, command9, command3, command8, command10, command2}) row1->addWidget(b);
    command2->hide();
    // Unit 2 goes without the temperature upload; disabling the hidden button keeps click() from
    // firing it too.
    if (hogi_ == u"2") {
        command8->hide();
        command8->setEnabled(false);
    }
    connect(command1, &QPushButton::clicked, this, &ProcessScreen::generate);
    connect(command7, &QPushButton::clicked, this, &ProcessScreen::printA4);
    connect(command9, &QPushButton::clicked, this, &ProcessScreen::correct);
    // The uploads of the day's batch records.
    connect(command3, &QPushButton::clicked, this, [this] { upload(UploadKind::Whole); });
    connect(command8, &QPushButton::clicked, this, [this] { upload(UploadKind::Temperatures); });
    connect(command10, &QPushButton::clicked, this, [this] { upload(UploadKind::Weighed); });
    connect(command2, &QPushButton::clicked, this, &ProcessScreen::compareMaterials);
    row1->addStretch(1);
    outer->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    auto* command5 = makeButton(QStringLiteral("Command5"), QStringLiteral("거래처정보생성"));
    combo2_ = new QComboBox;
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setMinimumWidth(360);
    auto* command4 = makeButton(QStringLiteral("Command4"), QStringLiteral("거래처별인쇄"));
    row2->addWidget(command5);
    row2->addWidget(combo2_);
    row2->addWidget(command4);
    if (hogi_ == u"2") {
        for (QWidget* w : std::initializer_list<QWidget*>{command5, combo2_, command4}) {
            w->hide();
            w->setEnabled(false);
        }
    }
    connect(command5, &QPushButton::clicked, this, &ProcessScreen::buildClients);
    // activated fires only on the operator's choice, so clearing and refilling the list in
    // buildClients() does not change selection_.
    connect(combo2_, &QComboBox::activated, this, &ProcessScreen::chooseClient);
    connect(command4, &QPushButton::clicked, this, &ProcessScreen::printClient);
    text1_ = new QLineEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    row2->addWidget(text1_, 1);

    // Not offered: the surface-moisture method and the printer port.
    auto* option = new QRadioButton(QStringLiteral("표건방법"));
    option->setObjectName(QStringLiteral("Optiongroup1"));
    option->setChecked(true);
    auto* optionLabel = new QLabel(QStringLiteral("표면수 보정 방법"));
    auto* combo1 = new QComboBox;
    combo1->setObjectName(QStringLiteral("Combo1"));
    combo1->addItems({QStringLiteral("1"), QStringLiteral("2")});
    auto* portLabel = new QLabel(QStringLiteral("프린터포트"));
    for (QWidget* w : std::initializer_list<QWidget*>{option, optionLabel, combo1, portLabel}) {
        w->hide();
        row2->addWidget(w);
    }
    ctx.state.hhon = QStringLiteral("1");
    auto* command6 = makeButton(QStringLiteral("Command6"), QStringLiteral("종료"));
    command6->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    connect(command6, &QPushButton::clicked, this, &ProcessScreen::closeAsked);
    row2->addWidget(command6);
    outer->addLayout(row2);

    edit1_ = new QPlainTextEdit;
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep the listing's columns under each other.
    edit1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("NanumGothicCoding"));
    mono.setStyleHint(QFont::Monospace);
    edit1_->setFont(mono);
    outer->addWidget(edit1_, 1);

    // The material-quantity comparison's report grid and comparison grid, hidden as its button.
    auto* comparison = new QHBoxLayout;
    grid2_ = new QTableView;
    grid2_->setObjectName(QStringLiteral("Grid2"));
    grid1_ = new QTableView;
    grid1_->setObjectName(QStringLiteral("Grid1"));
    model2_ = new ui::CursorTableModel(nullptr, {}, this);
    model1_ = new ui::CursorTableModel(nullptr, {}, this);
    for (auto [view, model] : {std::pair{grid2_, model2_}, std::pair{grid1_, model1_}}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        styleGrid(view, ctx.ribbonStyle);
        ui::bindGrid(view, model);
        view->hide();
        comparison->addWidget(view, 1);
    }
    outer->addLayout(comparison);

    refreshTonnes();
    resize(1000, 700);
}

ProcessScreen::~ProcessScreen()
{
    // The models let go of tables they do not own before the widgets are torn down. done() then
    // makes up the clean-up if the window goes away without having been closed; within a
    // destructor the call reaches this class's own done().
    model_->setCursor(nullptr);
    model2_->setCursor(nullptr);
    model1_->setCursor(nullptr);
    if (!closed_) done(QDialog::Rejected);
}

void ProcessScreen::upload(UploadKind kind)
{
    uploadBatchRecords(ctx_, kind, [this](const QString& text) {
        text1_->setText(text);
        // The upload blocks the event loop, so the text is painted at once; a plain update would
        // appear only after the last batch.
        text1_->repaint();
    });
}

void ProcessScreen::compareMaterials()
{
    if (tables::Cursor* day = ctx_.data().area(area::DayTable)) ctx_.state.recpos = day->recno();
    // The grids let go of the last run's tables, which the run writes anew.
    model2_->setCursor(nullptr);
    model1_->setCursor(nullptr);
    재료량합계(ctx_);
    auto number = [](const char* header, const char* field, int width, int places) {
        return ui::GridColumn(QString::fromUtf8(header), QString::fromUtf8(field), width, ui::Mask::number(places, true));
    };
    auto text = [](const char* header, const char* field, int width) {
        return ui::GridColumn(QString::fromUtf8(header), QString::fromUtf8(field), width, ui::Mask::text());
    };
    // The report is shown when the run left one; failing that, the batch rows take the same grid,
    // with columns of their own.
    if (tables::Cursor* report = ctx_.data().area(area::ComparisonReport)) {
        model2_->setColumns({text("일자1", "일자1", 80), text("자재명1", "자재명1", 160), text("규격", "규격", 100),
                             text("단위1", "단위1", 50), number("당일입고량", "당일입고량", 90, 3),
                             number("당일출고량", "당일출고량", 90, 3), number("당일재고량", "당일재고량", 90, 3),
                             text("회사구분", "회사구분", 100)});
        model2_->setCursor(report);
    } else if (tables::Cursor* rows = ctx_.data().area(area::ComparisonRows)) {
        model2_->setColumns({text("bno", "bno", 40), text("time", "time", 70), number("m3", "m3", 60, 2),
                             number("sno", "sno", 50, 0), text("type", "type", 160), text("cno", "cno", 50),
                             number("G1", "g1", 60, 0), number("G2", "g2", 60, 0)});
        model2_->setCursor(rows);
    }
    if (tables::Cursor* totals = ctx_.data().area(area::ComparisonTotals)) {
        QList<ui::GridColumn> columns;
        // The columns follow the totals table's own structure, one for each field. The byte arrays
        // live until the end of the statement, and the lambda copies them into strings before
        // that.
        for (const tables::Field& f : totals->structure())
            columns << number(f.name.toUtf8().constData(), f.name.toUtf8().constData(), 70, f.decimals);
        model1_->setColumns(columns);
        model1_->setCursor(totals);
        totals->goTop();
        model1_->followCursor();
    }
    ctx_.data().select(area::DayTable);
    grid4_->setFocus();
}

void ProcessScreen::refreshTonnes()
{
    try {
        text2_->setText(dayTonnes(ctx_).toString(2));
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
    }
}

QString ProcessScreen::columnName(int column) const { return QStringLiteral("Column%1").arg(column); }

void ProcessScreen::sortBy(int column)
{
    // The other headers have no order of their own: the delete mark, M and the client columns from
    // 8 on are ignored.
    if (column != 1 && (column < 3 || column > 7)) return;
    tables::Cursor* day = model_->cursor();
    if (!day) return;
    const int recno = day->recno();
    setDayOrder(ctx_, column);
    // generate() uses it to put the order back after the day table has been worked on.
    order_ = column;
    // The column left behind keeps its bold header: after clicks on 3 and then 5, 3 is bold and 5
    // red. 번호 is not added to the list.
    if (highlighted_ > 1 && !bold_.contains(highlighted_)) bold_.append(highlighted_);
    highlighted_ = column;
    ctx_.state.old_colm = columnName(column);
    model_->reset();
    // Some orders keep the operator's record; the others start from the top, as does a cursor that
    // stood on no record.
    if (orderKeepsRow(column) && recno > 0) day->go(recno);
    else day->goTop();
    model_->followCursor();
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
    model_->repaint();
}

void ProcessScreen::mixCodeLeft(int recno)
{
    tables::Cursor* day = model_->cursor();
    if (!day || recno <= 0) return;
    SetUpScreen* setUp = setUpScreen(ctx_);
    try {
        QString code;
        day->readRecord(recno, [&](const tables::Cursor& c) { code = c.text(u"BCODE"); });
        // The set-up screen shows the same design table, so its grid lets go while the search
        // moves the cursor there. attachDesigns() below stands after the catch and thus runs after
        // an error too.
        if (setUp) setUp->detachDesigns();
        // A code found is taken straight away; otherwise the operator picks from a list, and
        // closing it without a choice leaves the record as it was typed.
        if (seekMixCode(ctx_, code)) {
            takeDesign(ctx_, *ctx_.data().area(area::Design), recno);
        } else if (masterdata::openPickList(ctx_, QStringLiteral("browse4"), this)) {
            if (tables::Cursor* chosen = ctx_.data().area(QStringLiteral("t_mdesign"))) takeDesign(ctx_, *chosen, recno);
        }
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
    }
    if (setUp) setUp->attachDesigns();
    // Taking the design may have moved the day table; the cursor returns to the row that was left.
    day->go(recno);
    model_->repaint();
}

void ProcessScreen::tonnesLeft() { refreshTonnes(); }

void ProcessScreen::timeLeft(int recno)
{
    tables::Cursor* day = model_->cursor();
    if (!day || recno <= 0) return;
    try {
        // applyTimeBand() gets no record number and works on the current one, so the cursor is set
        // first; a record number that no longer exists ends at eof and is passed over.
        day->go(recno);
        if (day->eof()) return;
        applyTimeBand(ctx_, day->text(u"TIME"));
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
    }
    model_->repaint();
}

void ProcessScreen::generate()
{
    ctx_.data().close(area::Records);
    const QDate day = ctx_.state.ddate;
    ctx_.state.v_date = day;
    const QString dateText = day.toString(QStringLiteral("yyyy.MM.dd"));
    const QString printFile = generationPrintFile(ctx_);
    try {
        // A day without a batch table gets an empty one with the template's structure; the
        // template itself is made first if the folder lacks it.
        if (!ctx_.folder.exists(generationBatchTable(ctx_))) {
            ensureFromDefinition(ctx_, batchTableTemplate(hogi_));
            auto source = tables::Table::open(ctx_.folder.resolve(batchTableTemplate(hogi_)), tables::OpenMode::Shared);
            tables::copyStructure(*source, ctx_.folder.resolve(generationBatchTable(ctx_)));
        }
        // Answering No keeps the day's run: the present print file is shown, read from its code
        // page 949 bytes, and nothing is generated.
        if (ctx_.folder.exists(printFile) &&
            !ctx_.prompter().confirm(QStringLiteral("작업 확인"), dateText + QStringLiteral(" 일자 파일이 존재합니다. 교체할까요? "))) {
            QFile f(ctx_.folder.resolve(printFile));
            edit1_->clear();
            if (f.open(QIODevice::ReadOnly)) edit1_->setPlainText(cp949::decode(f.readAll()));
            return;
        }
        // The grid lets go before the check and the run, which may reopen or reorder the day
        // table; it is bound again at the end of the method, also when the check says no or an
        // error was caught.
        model_->setCursor(nullptr);
        const bool checked = checkBeforeRun(ctx_);
        if (checked) {
            edit1_->clear();
            openBatchTable(ctx_);
            QString listing;
            // The listing comes in pieces and is collected for the text box, which needs line
            // feeds only, so the carriage returns are taken out.
            generateBatches(ctx_, [&listing](const QString& piece) { listing += piece; });
            listing.remove(u'\r');
            edit1_->setPlainText(listing);
            text1_->setText(kGeneratedLine);
        }
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
    }
    ctx_.data().close(area::Records);
    // The cursor is asked for anew, not remembered from before the run, and gets back the order
    // and the view of deleted records that the grid relies on.
    if (tables::Cursor* d = ctx_.data().area(area::DayTable)) {
        setDayOrder(ctx_, order_);
        d->setHideDeleted(false);
        d->goTop();
        model_->setCursor(d);
    }
}

void ProcessScreen::printA4()
{
    QFile f(ctx_.folder.resolve(printFileName(hogi_, ctx_.state.ddate)));
    QByteArray bytes;
    // An absent file and an unreadable one both go on as empty bytes, so prepareA4() decides
    // whether there is anything to print.
    if (f.exists() && f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    A4Print a4 = prepareA4(bytes, hogi_);
    if (a4.loaded == 0) {
        ctx_.prompter().tell(QString(), QStringLiteral("인쇄할 수 있는 데이터가 없습니다"));
        return;
    }
    const bool unit2 = hogi_ == u"2";
    report::Reports reports(ctx_.folder);
    const auto run = [this](QObject& w, const QString& n) { return ctx_.runModal(w, n); };
    const QString vdate = ctx_.state.ddate.toString(QStringLiteral("yyyy.MM.dd"));
    // The lines move into area 87 for the report, while the totals stay owned by a4, which lives
    // to the end of the method.
    tables::MemoryCursor* totals = a4.totals.get();
    ctx_.data().open(87, QStringLiteral("texttemp"), std::move(a4.lines));
    tables::Cursor& lines = *ctx_.data().area(87);
    const QString name = unit2 ? QStringLiteral("textreport2") : QStringLiteral("textreport");
    QString error;
    // The page count must be known before the preview, which can ask for InLastPage. values takes
    // pages by reference: a first layout pass runs with 1 and counts, the preview after it then
    // sees the real number.
    int pages = 1;
    const auto values = [&](const QString& n) -> QVariant {
        if (n.compare(u"InLastPage", Qt::CaseInsensitive) == 0) return pages;
        if (n.compare(u"tform7", Qt::CaseInsensitive) == 0) return ctx_.state.tform7;
        if (n.compare(u"v_date", Qt::CaseInsensitive) == 0) return vdate;
        return {};
    };
    if (std::optional<report::Layout> layout = reports.load(name, &error)) {
        if (auto list = report::ListPages::make(*layout, lines, values, &error)) pages = list->pageCount();
    }
    report::ListPreviewOptions options;
    options.prompter = &ctx_.prompter();
    report::Outcome shown = lines.visibleCount() > 0 ? reports.previewList(name, lines, values, run, options)
                                                     : report::Outcome::failed(QStringLiteral("인쇄할 수 있는 데이터가 없습니다"));
    if (!shown.ok) refuseBox(ctx_, shown.error);
    if (totals && totals->visibleCount() > 0) {
        report::Outcome t = reports.previewList(unit2 ? QStringLiteral("textreportot2") : QStringLiteral("textreportot"), *totals,
                                                values, run, options);
        if (!t.ok) refuseBox(ctx_, t.error);
    }
    ctx_.data().close(87);
}

void ProcessScreen::correct()
{
    const QDate day = ctx_.state.ddate;
    const QString dateText = day.toString(QStringLiteral("yyyy.MM.dd"));
    if (!ctx_.prompter().confirm(QStringLiteral("작업 확인"), dateText + QStringLiteral(" 데이터 변경작업입니다. 자리수를 주의해주세요.")))
        return;
    ctx_.state.v_date = day;
    const QString table = correctionTable(hogi_, day);
    if (!ctx_.folder.exists(table)) {
        ctx_.prompter().tell(QStringLiteral("작업중지"), dateText + QStringLiteral(" 일자 데이터를 생성해주세요(1)"), prompt::Icon::Stop);
        return;
    }
    try {
        // The window's constructor opens the batch table and throws when that fails, so it has to
        // stand inside the try.
        CorrectionWindow window(ctx_, table, this);
        ctx_.runModal(window, hogi_ == u"2" ? keys::batchCorrection2 : keys::batchCorrection1);
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
    }
}

void ProcessScreen::buildClients()
{
    combo2_->clear();
    try {
        if (!buildClientList(ctx_)) return;
        tables::Cursor* list = ctx_.data().area(kClientListArea);
        if (!list) return;
        list->scan([this](tables::Cursor& c) {
            const QString shown = QStringLiteral("%1  %2  %3").arg(c.trimmed(u"saho"), c.trimmed(u"hyun"), c.trimmed(u"type"));
            // The entry carries its keys, as two shown texts may look alike; chooseClient() reads
            // them back in this order: scode, hcode, sno.
            combo2_->addItem(shown, QVariantList{c.trimmed(u"scode"), c.trimmed(u"hcode"), c.integer(u"sno")});
        });
        // No client is preselected, so the box does not show one that selection_ does not hold.
        combo2_->setCurrentIndex(-1);
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
    }
}

void ProcessScreen::chooseClient(int row)
{
    const QVariantList v = combo2_->itemData(row).toList();
    // A row without keys gives an empty list and leaves the choice as it was. The last value set
    // below marks that a client was chosen.
    if (v.size() != 3) return;
    selection_ = {v[0].toString(), v[1].toString(), v[2].toInt(), true};
}

void ProcessScreen::printClient()
{
    ListResult r;
    try {
        r = writeClientList(ctx_, selection_);
    } catch (const tables::Error& e) {
        refuseBox(ctx_, e.message());
        return;
    }
    // Only Written goes on to the printer; each other end shows its box and leaves the listing on
    // screen untouched.
    switch (r.end) {
    case ListEnd::NoBatchFile: ctx_.prompter().tell(QString(), QStringLiteral("슈퍼데이타가 없습니다. 데이타생성후 작업하세요")); return;
    case ListEnd::NotChosen: ctx_.prompter().tell(QString(), QStringLiteral("거래처선택후 작업하세요!!")); return;
    case ListEnd::WriteFailed: refuseBox(ctx_, r.error); return;
    case ListEnd::Written: break;
    }
    // Decoding and the removal of carriage returns are for the text box alone; the printer gets
    // the bytes as written.
    edit1_->setPlainText(cp949::decode(r.bytes).remove(u'\r'));
    if (!ctx_.prompter().confirm(QStringLiteral("인쇄 확인"), QStringLiteral("인쇄하시겠습니까?"))) return;
    // A test.txt in the program folder ends the method quietly here: the listing has been shown,
    // nothing is printed.
    if (ctx_.folder.exists(u"test.txt")) return;
    const devices::PrintResult sent = devices::printRaw(r.bytes, ctx_.folder);
    if (!sent.ok)
        ctx_.prompter().tell(QStringLiteral("작업중지"), QStringLiteral("프린터(LPT1)에 인쇄할 수 없습니다.\n%1").arg(sent.text()),
                             prompt::Icon::Stop);
}

void ProcessScreen::closeAsked()
{
    if (!ctx_.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral(" 종료하시겠습니까?"))) return;
    if (SetUpScreen* setUp = setUpScreen(ctx_)) {
        try {
            // The mix set goes back to the one in mmsx_org, or to that of PP's first row when none
            // was noted. A failure is shown but does not keep the screen from closing.
            setUp->gridchk(ctx_.state.mmsx_org.isEmpty() ? setOfFirstRow(ctx_) : ctx_.state.mmsx_org);
        } catch (const tables::Error& e) {
            refuseBox(ctx_, e.message());
        }
    }
    accept();
}

void ProcessScreen::done(int result)
{
    // accept() and reject() both come through done(), and the destructor may call it as well;
    // closed_ makes the clean-up run once.
    if (!closed_) {
        closed_ = true;
        ctx_.state.work = 0;
        ctx_.state.hhon = QStringLiteral("1");
        ctx_.data().close(kClientListArea);
        // Detached before their areas close, or the models would hold cursors that are gone.
        model2_->setCursor(nullptr);
        model1_->setCursor(nullptr);
        for (int a : {area::ComparisonRows, area::Consumption, area::ComparisonReport, area::ComparisonTotals})
            ctx_.data().close(a);
        // SUPPAN goes back to shared use, as the set-up screen opened it.
        if (tables::Table* pan = ctx_.data().table(kSuppanAlias); pan && pan->isExclusive()) {
            // The area number is noted before the closing, because the alias is no longer found
            // afterwards; the table then returns to the same area.
            const int at = ctx_.data().areaOf(kSuppanAlias);
            const QString path = ctx_.folder.resolve(settingsTable(hogi_, kSuppanAlias));
            try {
                ctx_.data().close(at);
                ctx_.data().openTable(at, kSuppanAlias, path);
            } catch (const tables::Error&) {
                // The set-up screen's own reopening reports it.
            }
        }
    }
    QDialog::done(result);
}

void ProcessScreen::keyPressEvent(QKeyEvent* event)
{
    // Esc does nothing here; Enter does not press a button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// ---- batch correction

CorrectionWindow::CorrectionWindow(AppContext& ctx, const QString& table, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hogi_(ctx.state.hogi)
{
    setObjectName(hogi_ == u"2" ? QStringLiteral("sup_brow2") : QStringLiteral("sup_brow"));
    setWindowTitle(QStringLiteral("송장수정(%1)").arg(hogi_));
    // Without a close button, and with Esc ignored in keyPressEvent(), the way out leads through
    // closeAsked() and the rewriting of the print file.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setMinimumSize(380, 54);
    ctx.state.form_name = QStringLiteral("sup_brow");
    ctx.data().close(area::Records);
    tables::Table& batches = ctx.data().openTable(area::Records, QStringLiteral("SUPBROW"), ctx.folder.resolve(table));
    batches.goTop();

    auto* outer = new QVBoxLayout(this);
    grid1_ = new QTableView;
    grid1_->setObjectName(QStringLiteral("Grid1"));
    grid1_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const auto col = [](const char* header, const char* field) {
        ui::GridColumn c(QString::fromUtf8(header), QString::fromLatin1(field), 70, ui::Mask(), true);
        c.alignment = Qt::Alignment();
        return c;
    };
    QList<ui::GridColumn> columns{col("배치", "bno"), col("시간", "time"), col("M3", "m3"), col("TYPE", "type")};
    columns[3].width = 120;
    for (const char* g : {"G1", "G2", "G3", "G4", "G5"}) columns.append(col(g, QByteArray(g).toLower().constData()));
    // The units label the same fields differently: gaa is AP on unit 2 but A on unit 1, where AP
    // is gaon.
    if (hogi_ == u"2") {
        columns << col("AP", "gaa") << col("F1", "gff") << col("F2", "gdd") << col("W1", "gvt") << col("S1", "sand");
    } else {
        columns << col("A", "gaa") << col("F", "gff") << col("AE", "gae") << col("VT", "gvt") << col("S", "sand")
                << col("DRY", "gdon") << col("HB", "ghon") << col("AP", "gaon") << col("RC", "grdon") << col("RCD", "on1")
                << col("TOT", "gtot");
    }
    model_ = new ui::CursorTableModel(&batches, columns, this);
    model_->setCheck([this](const tables::Field& f, const QString& typed, int column) {
        return fieldProblem(f, typed, model_->columns()[column].header);
    });
    model_->setStore([this](tables::Cursor& record, int field, const QVariant&) {
        const QString name = record.structure()[field].name.toLower();
        // A changed weight brings the batch total along in the same record; a field outside
        // weighedFields() leaves it alone.
        if (weighedFields(hogi_).contains(name)) recomputeBatchTotal(record, hogi_);
        return true;
    });
    connect(model_, &ui::CursorTableModel::editRefused, this,
            [this](const QModelIndex&, const QString& message) { refuseBox(ctx_, message); });
    styleGrid(grid1_, ctx.ribbonStyle, 21);
    ui::bindGrid(grid1_, model_);
    QFont bold = grid1_->horizontalHeader()->font();
    bold.setBold(true);
    grid1_->horizontalHeader()->setFont(bold);
    grid1_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    outer->addWidget(grid1_, 1);

    auto* bottom = new QHBoxLayout;
    label1_ = new QLabel;
    label1_->setObjectName(QStringLiteral("Label1"));
    bottom->addWidget(label1_, 1);
    auto* command6 = makeButton(QStringLiteral("Command6"), QStringLiteral("종료"));
    command6->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    connect(command6, &QPushButton::clicked, this, &CorrectionWindow::closeAsked);
    bottom->addWidget(command6);
    outer->addLayout(bottom);
    resize(1100, 600);
}

CorrectionWindow::~CorrectionWindow() { model_->setCursor(nullptr); }

void CorrectionWindow::closeAsked()
{
    if (!ctx_.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral(" 종료하시겠습니까?\n읽기파일을 다시쓰기 진행합니다.")))
        return;
    // When the print file cannot be written the window stays open, with the corrections still in
    // its grid for another try.
    if (filesave()) accept();
}

bool CorrectionWindow::filesave()
{
    tables::Cursor* batches = model_->cursor();
    if (!batches) return false;
    QString error;
    bool ok = false;
    try {
        // A failure comes back either as false with its text in error or as an exception; both end
        // in one box.
        ok = rewritePrintFile(ctx_, *batches, [this](const QString& t) { label1_->setText(t); }, &error);
    } catch (const tables::Error& e) {
        error = e.message();
    }
    if (!ok) {
        refuseBox(ctx_, error);
        return false;
    }
    // Only after a written file are the grid and the area released; closing the area while the
    // model still held its cursor would leave it dangling.
    model_->setCursor(nullptr);
    ctx_.data().close(area::Records);
    return true;
}

void CorrectionWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// ---- opening

void openProcessScreen(AppContext& ctx)
{
    // The application's guard is used when there is one; under a plain QCoreApplication a local
    // one takes its place for the length of this call.
    shell::ErrorGuard* guard = nullptr;
    if (auto* app = qobject_cast<shell::GuardedApplication*>(QCoreApplication::instance())) guard = app->guard();
    std::unique_ptr<shell::ErrorGuard> own;
    if (!guard) {
        own = std::make_unique<shell::ErrorGuard>(ctx.prompter(), [] { QCoreApplication::quit(); });
        guard = own.get();
    }
    try {
        // The screen's constructor takes the day table from its area, so this comes first; if it
        // fails, the guard reports and no screen appears.
        openDayTable(ctx);
    } catch (const tables::Error& e) {
        guard->report(e.number(), e.message(), QStringLiteral("SUP_SONG"), QStringLiteral("SONG_DATA"), int(e.where().line()));
        return;
    }
    ProcessScreen screen(ctx);
    // Set while the screen runs and cleared before it goes out of scope, as the object lives on
    // this stack.
    ctx.state.ssong_name = &screen;
    ctx.runModal(screen, kProcessInstance);
    ctx.state.ssong_name = nullptr;
}

void registerProcessScreens(ScreenRegistry& registry)
{
    registry.add(keys::processScreen1, [](AppContext& c) {
        // The unit is set before the opening, because the screen reads it from ctx.state when it
        // is built.
        c.state.hogi = QStringLiteral("1");
        openProcessScreen(c);
    });
    registry.add(keys::processScreen2, [](AppContext& c) {
        c.state.hogi = QStringLiteral("2");
        openProcessScreen(c);
    });
    // The correction windows over the work date's batch table, without the question.
    const auto correction = [](AppContext& c, const QString& hogi) {
        c.state.hogi = hogi;
        const QString table = correctionTable(hogi, c.state.ddate);
        if (!c.folder.exists(table)) {
            c.prompter().tell(QStringLiteral("작업중지"),
                              c.state.ddate.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" 일자 데이터를 생성해주세요(1)"),
                              prompt::Icon::Stop);
            return;
        }
        CorrectionWindow window(c, table);
        c.runModal(window, hogi == u"2" ? keys::batchCorrection2 : keys::batchCorrection1);
    };
    // The lambda is captured by value: the registry keeps these functions after this one has
    // returned.
    registry.add(keys::batchCorrection1, [correction](AppContext& c) { correction(c, QStringLiteral("1")); });
    registry.add(keys::batchCorrection2, [correction](AppContext& c) { correction(c, QStringLiteral("2")); });
}

}  // namespace process
