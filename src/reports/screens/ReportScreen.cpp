/*
 * Builds the daily report window and keeps its grid tied to a table that lives outside the screen.
 * A kind button leads to showKind, which lets dis_grid produce the report, then fills the totals
 * and has bindShown attach the resulting table to the grid. Printing, layout editing and export do
 * not look at the widgets to learn which report is meant: they take it from state.prt_chk and
 * shownTable. They work on the same cursor the grid displays, so print and exportExcel put back
 * its record and its deleted-row setting and then reset the model.
 */
#include "reports/screens/ReportScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/report/LayoutEditor.h"
#include "platform/office/Error.h"
#include "platform/report/Report.h"
#include "platform/sql/SessionBridge.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "shell/StateLookup.h"
#include "shell/screens/FormLook.h"
#include "waybill/ApprovalBoxes.h"
#include "waybill/screens/ApprovalBoxesDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {
namespace {

const QColor kCurrentRow(0, 255, 255);
// The buttons of the kinds, in the order they stand.
const QList<std::pair<const char*, int>> kKindButtons{
    {"Command11", 1}, {"Command4", 11}, {"Command3", 4}, {"Command13", 41}, {"Command5", 5},
    {"Command7", 6},  {"Command10", 7}, {"Command8", 8}, {"Command14", 81},
};

// The zeros of openingSteps and the figures of showTotals both pass through here, so the boxes
// keep one format with two decimals.
QString amount(const Decimal& d) { return ui::formatValue(QVariant::fromValue(d), ui::Mask::number(2, true)); }

// Derives a column's display format from its table field. Numeric and float fields keep their own
// number of decimals, so a field with 3 decimals shows 3; types without a case of their own are
// shown as text.
ui::Mask maskOf(const tables::Field& f)
{
    switch (f.type) {
    case tables::FieldType::Numeric:
    case tables::FieldType::Float:
        return ui::Mask::number(f.decimals, false);
    case tables::FieldType::Date: return ui::Mask::date();
    default: return ui::Mask::text();
    }
}

}  // namespace

// The order matters: openingSteps looks controls up by name and runs a report, so it comes last,
// when the widgets exist, openScreen has run and the date boxes have been filled from the state.
ReportScreen::ReportScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("rview"));
    setWindowTitle(QStringLiteral("일보출력"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QVBoxLayout(this);

    // The object names are working keys: control() finds widgets by them and eventFilter decides
    // by them what a key or right-click does, so renaming one breaks both. The helper returns a
    // plain QWidget, hence the casts back to the type just created.
    auto named = [this](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    auto newLabel = [&](const QString& name, const QString& text) {
        return static_cast<QLabel*>(named(new QLabel(text, this), name));
    };

    auto* heading = new QHBoxLayout;
    QLabel* firm = newLabel(QStringLiteral("Label6"), ctx.state.tform7);
    QFont big = firm->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    firm->setFont(big);
    heading->addWidget(firm);
    heading->addStretch();
    QLabel* title = newLabel(QStringLiteral("Label1"), QString());
    title->setFont(big);
    heading->addWidget(title);
    heading->addStretch();
    root->addLayout(heading);

    // Period, client and site.
    auto* choose = new QHBoxLayout;
    choose->addWidget(newLabel(QStringLiteral("Label2"), QStringLiteral("시작일자")));
    start_ = static_cast<QDateEdit*>(named(new QDateEdit(this), QStringLiteral("시작일자")));
    choose->addWidget(start_);
    choose->addWidget(newLabel(QStringLiteral("Label3"), QStringLiteral("종료일자")));
    end_ = static_cast<QDateEdit*>(named(new QDateEdit(this), QStringLiteral("종료일자")));
    choose->addWidget(end_);
    for (QDateEdit* d : {start_, end_}) {
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        d->setCalendarPopup(true);
    }
    // An empty labelName leaves the label out, which is how a code box comes to stand directly
    // beside its name box. The event filter brings Enter and right-clicks in these boxes to
    // eventFilter.
    auto addBox = [&](const QString& labelName, const QString& caption, const QString& name, int width) {
        if (!labelName.isEmpty()) choose->addWidget(newLabel(labelName, caption));
        auto* e = static_cast<QLineEdit*>(named(new QLineEdit(this), name));
        e->setFixedWidth(width);
        e->installEventFilter(this);
        choose->addWidget(e);
        return e;
    };
    addBox(QStringLiteral("Label9"), QStringLiteral("거래처선택"), QStringLiteral("거래처명"), 150)
        ->setAttribute(Qt::WA_InputMethodEnabled);
    addBox(QString(), QString(), QStringLiteral("거래처코드"), 60);
    addBox(QStringLiteral("Label7"), QStringLiteral("현장선택"), QStringLiteral("현장명"), 150)
        ->setAttribute(Qt::WA_InputMethodEnabled);
    addBox(QString(), QString(), QStringLiteral("현장코드"), 50);
    check1_ = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("거래처현장선택인쇄"), this), QStringLiteral("Check1")));
    choose->addWidget(check1_);
    choose->addStretch();
    root->addLayout(choose);

    // The report buttons.
    auto* kinds = new QHBoxLayout;
    for (const auto& [name, kind] : kKindButtons) {
        // The result is used without a null test, so each number in kKindButtons must be known to
        // reportKind.
        const ReportKind* k = reportKind(kind);
        auto* b = static_cast<QPushButton*>(named(new QPushButton(k->button, this), QString::fromLatin1(name)));
        // Push buttons in a QDialog are auto-default, and Enter in an input box could then press
        // one of them.
        b->setAutoDefault(false);
        // A structured binding cannot be captured by a lambda before C++20, so the number is
        // copied into an ordinary variable.
        const int asked = kind;
        connect(b, &QPushButton::clicked, this, [this, asked] { showKind(asked); });
        kinds->addWidget(b);
    }
    root->addLayout(kinds);

    grid_ = static_cast<QTableView*>(named(new QTableView(this), QStringLiteral("Grid1")));
    styleGrid(grid_, ctx.ribbonStyle);
    // Lets columns be as narrow as the report asks; the header would otherwise hold them at the
    // style's minimum width.
    grid_->horizontalHeader()->setMinimumSectionSize(0);
    grid_->installEventFilter(this);
    model_ = new ui::CursorTableModel(this);
    // The highlight follows the table's own record pointer, not the view's selection. The answer
    // for a row therefore changes whenever the cursor moves, and the rows must be repainted for it
    // to show.
    model_->setColourRule([this](const tables::Cursor&, int recno, int) {
        ui::CellColours c;
        tables::Cursor* t = model_->cursor();
        c.background = t && recno == t->recno() ? kCurrentRow : QColor(Qt::white);
        return c;
    });
    ui::bindGrid(grid_, model_);
    // Keeps the shared state on the record chosen in the grid, and repaints so that the highlight
    // leaves the old row and appears on the new one.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.now_recno = recno;
        model_->repaint();
    });
    connect(model_, &ui::CursorTableModel::editRefused, this,
            [this](const QModelIndex&, const QString& message) { ctx_.prompter().tell(QString(), message, prompt::Icon::Stop); });
    root->addWidget(grid_, 1);

    // Totals: month, then period.
    auto* totals = new QGridLayout;
    // Places a label and its read-only box in neighbouring columns, so callers advance by two:
    // columns 1, 3 and 5 take the labels, 2, 4 and 6 the boxes, and column 7 is left to absorb the
    // spare width.
    auto total = [&](int row, int col, const QString& labelName, const QString& caption, const QString& boxName) {
        totals->addWidget(newLabel(labelName, caption), row, col);
        auto* e = static_cast<QLineEdit*>(named(new QLineEdit(this), boxName));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(110);
        totals->addWidget(e, row, col + 1);
    };
    totals->addWidget(newLabel(QStringLiteral("Label4"), QStringLiteral("월계")), 0, 0);
    total(0, 1, QStringLiteral("Label8"), QStringLiteral("총합계:"), QStringLiteral("Text2"));
    total(0, 3, QStringLiteral("Label10"), QStringLiteral("사급:"), QStringLiteral("Text3"));
    total(0, 5, QStringLiteral("Label12"), QStringLiteral("관급:"), QStringLiteral("Text4"));
    totals->addWidget(newLabel(QStringLiteral("Label14"), QString()), 1, 0);
    total(1, 1, QStringLiteral("Label15"), QStringLiteral("총합계:"), QStringLiteral("Text1"));
    total(1, 3, QStringLiteral("Label17"), QStringLiteral("사급:"), QStringLiteral("Text6"));
    total(1, 5, QStringLiteral("Label19"), QStringLiteral("관급:"), QStringLiteral("Text7"));
    totals->setColumnStretch(7, 1);
    root->addLayout(totals);

    // Print, approval, export, quit.
    auto* actions = new QHBoxLayout;
    preview_ = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("미리보기"), this), QStringLiteral("chk미리보기")));
    preview_->setChecked(true);
    actions->addWidget(preview_);
    // The filter installed on each button is what makes the right-click actions of Command2,
    // Command9 and Command1 possible; the left click goes straight to the slot.
    auto action = [&](const QString& name, const QString& caption, const QString& tip, void (ReportScreen::*slot)()) {
        auto* b = static_cast<QPushButton*>(named(new QPushButton(caption, this), name));
        b->setAutoDefault(false);
        if (!tip.isEmpty()) b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        b->installEventFilter(this);
        actions->addWidget(b);
        return b;
    };
    action(QStringLiteral("Command2"), QStringLiteral("인쇄"), QString(), &ReportScreen::print);
    action(QStringLiteral("Command12"), QStringLiteral("인쇄설정"), QStringLiteral("인쇄작업을 합니다"), &ReportScreen::choosePrinter);
    action(QStringLiteral("Command9"), QStringLiteral("결재난"), QString(), &ReportScreen::approvalBoxes);
    action(QStringLiteral("Command1"), QStringLiteral("엑셀출력"), QString(), &ReportScreen::exportExcel);
    actions->addWidget(newLabel(QStringLiteral("Label5"), QStringLiteral("엑셀출력은 우선 해당작업을 먼저 클릭한후 하세요")));
    actions->addStretch();
    action(QStringLiteral("Command6"), QStringLiteral("종료"), QStringLiteral("출하관리 프로그램을 끝냄니다."), &ReportScreen::quit);
    root->addLayout(actions);

    // editingFinished comes on Enter or loss of focus, not on setDate, so filling the boxes below
    // does not start these handlers.
    connect(start_, &QDateEdit::editingFinished, this, &ReportScreen::leaveStartDate);
    connect(end_, &QDateEdit::editingFinished, this, &ReportScreen::leaveEndDate);
    resize(1000, 680);

    // Opening: steps 1 to 3, then 4 to 8.
    openScreen(ctx_);
    excel_.excelfilename.clear();
    start_->setDate(ctx_.state.start_date.date());
    end_->setDate(ctx_.state.end_date.date());
    openingSteps();
}

// The model is a child object and is destroyed later, by the base class. Detaching it here means
// it no longer holds the table, which this screen does not own, while the widgets are torn down.
ReportScreen::~ReportScreen()
{
    model_->setCursor(nullptr);
}

// Searches all descendants, ignoring case, and returns the first match. It walks the whole widget
// tree on every call.
QWidget* ReportScreen::control(const QString& name) const
{
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

// These three give null both for an unknown name and for a control of another type. The code here
// uses the result unchecked, which holds only for names the constructor gives to that type of
// widget.
QPushButton* ReportScreen::button(const QString& name) const { return qobject_cast<QPushButton*>(control(name)); }
QLineEdit* ReportScreen::box(const QString& name) const { return qobject_cast<QLineEdit*>(control(name)); }
QLabel* ReportScreen::label(const QString& name) const { return qobject_cast<QLabel*>(control(name)); }

// Runs at opening and again from leaveEndDate, so leaving the end date also moves the window back
// to its stored position and returns the grid to kind 7.
void ReportScreen::openingSteps()
{
    ProgramState& s = ctx_.state;
    move(s.vleft, s.vtop);
    s.form_name = QStringLiteral("rview");
    // The totals are visible only for product type 1. For other types the boxes are still filled,
    // just hidden, so the rest of the code needs no special case.
    const bool asphalt = s.jepum_jong == 1;
    for (const char* name : {"Label4", "Label8", "Label10", "Label12", "Label14", "Label15", "Label17", "Label19",
                             "Text1", "Text2", "Text3", "Text4", "Text6", "Text7"})
        control(QString::fromLatin1(name))->setVisible(asphalt);
    // Zeroed before the report runs: showTotals is reached only on success, so after a refusal
    // these zeros are what remains.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text6", "Text7"})
        box(QString::fromLatin1(name))->setText(amount(Decimal()));
    periodValues(ctx_);
    showKind(7);
}

// Reads the boxes at the moment of asking, so a changed code or tick has no effect on the grid
// until the next showKind.
Selection ReportScreen::selection() const
{
    return {box(QStringLiteral("거래처코드"))->text(), box(QStringLiteral("현장코드"))->text(), check1_->isChecked()};
}

void ReportScreen::showKind(int kind)
{
    // The callback takes the grid off its table. It is handed over rather than called here, so a
    // run that is refused early can leave the present report on display.
    const RunResult r = dis_grid(ctx_, kind, selection(), [this] { model_->setCursor(nullptr); });
    if (!r.ok) {
        ctx_.prompter().tell(QString(), r.error, prompt::Icon::Stop);
        // A failed table write may have let go of the table shown.
        if (!model_->cursor()) bindShown();
        return;
    }
    showTotals(r.totals);
    bindShown();
}

// Rebuilds the grid for the kind in state.prt_chk. Without a known kind or an open table the grid
// is detached and the rest is left untouched, including the title.
void ReportScreen::bindShown()
{
    const ReportKind* k = reportKind(ctx_.state.prt_chk);
    tables::Cursor* t = shownTable(ctx_);
    if (!k || !t) {
        model_->setCursor(nullptr);
        return;
    }
    QList<ui::GridColumn> columns;
    for (const ReportColumn& c : k->columns) {
        // A report column may name a field the table lacks: the index is then negative and the
        // column gets a default mask instead of reading the structure out of range.
        const int f = t->fieldIndex(c.field);
        ui::GridColumn g(c.header, c.field, c.width, f >= 0 ? maskOf(t->structure()[f]) : ui::Mask{}, true);
        // A width of 0 hides the column but keeps it in the list, so the positions of the columns
        // after it do not shift.
        if (c.width == 0) g.hidden = true;
        // These fields are right-aligned by name, whatever mask their type gave them.
        if (c.field == u"juk" || c.field == u"ocha" || c.field == u"ocha1") g.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns.append(g);
    }
    // Added last, so the report's own columns keep the same indexes as in k->columns.
    columns.append(ui::GridColumn::deleteMarkColumn());
    model_->setColumns(columns);
    model_->setCursor(t);
    label(QStringLiteral("Label1"))->setText(k->title);
    // The table is moved first and the model then told to follow, so that cursor, grid and
    // highlight all start on the first record.
    t->goTop();
    model_->followCursor();
    grid_->setVisible(true);
    grid_->setFocus();
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
    // Set directly, because an empty table has no record to select; 0 stands for that case.
    ctx_.state.now_recno = t->eof() ? 0 : t->recno();
    model_->repaint();
}

// The two rows are derived in opposite ways. For the period the whole is given and one part is
// subtracted: LUBE_TOTAL 100 and GA_TOTAL 30 give Text1 100, Text7 30 and Text6 70. For the month
// the parts are given and added: TMg1 40 and TMg2 25 give Text2 65.
void ReportScreen::showTotals(const Totals& t)
{
    box(QStringLiteral("Text7"))->setText(amount(t.GA_TOTAL));
    box(QStringLiteral("Text6"))->setText(amount(t.LUBE_TOTAL - t.GA_TOTAL));
    box(QStringLiteral("Text1"))->setText(amount(t.LUBE_TOTAL));
    box(QStringLiteral("Text3"))->setText(amount(t.TMg1));
    box(QStringLiteral("Text4"))->setText(amount(t.TMg2));
    box(QStringLiteral("Text2"))->setText(amount(t.TMg1 + t.TMg2));
    label(QStringLiteral("Label14"))->setText(t.Label14);
}

// Sets both dates in the state to the start date, making the period a single day until the end
// date is changed. No report is run here; that waits for leaveEndDate.
void ReportScreen::leaveStartDate()
{
    const QDate d = start_->date();
    ctx_.state.start_date.assign(d);
    ctx_.state.end_date.assign(d);
    const QSignalBlocker quiet(end_);
    end_->setDate(d);
}

// The state must have the new date before openingSteps, which recomputes the period values.
// Passing through the box without a change runs the same steps.
void ReportScreen::leaveEndDate()
{
    ctx_.state.end_date.assign(end_->date());
    openingSteps();
}

void ReportScreen::searchClient()
{
    std::unique_ptr<tables::MemoryCursor> rows;
    QString error;
    const bool ok = searchClients(ctx_, box(QStringLiteral("거래처명"))->text(), rows, &error);
    pickInto(ok, error, std::move(rows), QStringLiteral("ger_Search"), QStringLiteral("browse5"), u"d11_code", u"d11_cname",
             QStringLiteral("거래처코드"), QStringLiteral("거래처명"));
}

// The client code goes along with the site text exactly as it stands in its box, even when empty.
void ReportScreen::searchSite()
{
    std::unique_ptr<tables::MemoryCursor> rows;
    QString error;
    const bool ok = searchSites(ctx_, box(QStringLiteral("거래처코드"))->text(), box(QStringLiteral("현장명"))->text(), rows, &error);
    pickInto(ok, error, std::move(rows), QStringLiteral("hyun_Search"), QStringLiteral("browse6"), u"d16_code", u"d16_cname",
             QStringLiteral("현장코드"), QStringLiteral("현장명"));
}

// Shared end of both searches. The pick list and this method communicate only through the table
// placed under the alias: the record it stands on when the list returns is the choice.
void ReportScreen::pickInto(bool found, const QString& error, std::unique_ptr<tables::MemoryCursor> rows, const QString& alias,
                            const QString& list, QStringView codeField, QStringView nameField, const QString& codeBox,
                            const QString& nameBox)
{
    if (!found) {
        ctx_.prompter().tell(QString(), error, prompt::Icon::Stop);
        return;
    }
    // Must come before the move below, which gives the rows to the data session and leaves this
    // pointer empty.
    rows->goTop();
    sql::placeCursor(ctx_.data(), alias, std::move(rows));
    ctx_.screens.open(keys::pickList(list), ctx_);
    // Fetched anew by alias, since the rows now belong to the session and may have been replaced
    // or closed while the list was open.
    tables::Cursor* chosen = ctx_.data().area(alias);
    // A choice counts only if the cursor stands on a record and some row is visible. Otherwise
    // both boxes are emptied, so an old code cannot stay beside a different name.
    const bool any = chosen && !chosen->eof() && !chosen->bof() && chosen->visibleCount() > 0;
    box(codeBox)->setText(any ? chosen->trimmed(codeField) : QString());
    box(nameBox)->setText(any ? chosen->trimmed(nameField) : QString());
}

// Prints or previews the table behind the grid. From the moment deleted rows are hidden, each way
// out has to show them again and return to the remembered record.
void ReportScreen::print()
{
    const ReportKind* k = reportKind(ctx_.state.prt_chk);
    if (!k) return;
    waybill::gul(ctx_);
    tables::Cursor* t = shownTable(ctx_);
    if (!t) return;
    ctx_.data().select(k->alias);
    // Rows marked deleted are not printed.
    const int at = t->recno();
    // Set before counting, so that marked rows do not count: a table of 3 records, all marked,
    // gives 0 and the message instead of an empty print.
    t->setHideDeleted(true);
    if (t->visibleCount() == 0) {
        t->setHideDeleted(false);
        // Follows the unhiding, because the remembered record may itself be marked deleted.
        t->go(at);
        ctx_.prompter().tell(QString(), QStringLiteral("인쇄할 자료가 없습니다."));
        return;
    }
    const report::Reports reports(ctx_.folder);
    const report::Lookup values = shell::withState(ctx_.state);
    report::Outcome out;
    if (preview_->isChecked()) {
        const report::RunModal run = [this](QObject& w, const QString& n) { return ctx_.runModal(w, n); };
        // printer_ is null until choosePrinter has been accepted once, so preview and direct print
        // may both be handed a null printer.
        out = reports.previewList(k->layout, *t, values, run, {printer_.get(), &ctx_.prompter(), {}});
    } else {
        out = reports.printList(k->layout, *t, values, printer_.get());
    }
    t->setHideDeleted(false);
    t->go(at);
    // Filter and record were changed behind the model's back, so it has to read the table again.
    // This is done before the outcome is tested, so it covers a failed print too.
    model_->reset();
    if (!out.ok) {
        ctx_.prompter().tell(QString(), out.error, prompt::Icon::Stop);
        return;
    }
    // Recorded only after a successful outcome, for a preview as well as a print; leave() clears
    // it.
    ctx_.state.finame = k->printedTag;
}

void ReportScreen::editLayout()
{
    const ReportKind* k = reportKind(ctx_.state.prt_chk);
    if (!k) return;
    const report::RunModal run = [this](QObject& w, const QString& n) { return ctx_.runModal(w, n); };
    report::EditRequest request;
    // The editor gets the very cursor the grid shows, or null if no table is open, which is why
    // the model is reset afterwards.
    request.sample = shownTable(ctx_);
    request.values = shell::withState(ctx_.state);
    const report::EditResult r = report::editLayout(report::Reports(ctx_.folder), k->layout, ctx_.prompter(), run, request);
    if (!r.ok) ctx_.prompter().tell(QString(), r.error, prompt::Icon::Stop);
    model_->reset();
}

// The dialog writes into a separate printer object, so cancelling keeps the earlier choice with
// all its settings. A new dialog takes over only the earlier printer's name, not its other
// settings.
void ReportScreen::choosePrinter()
{
    auto candidate = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer_) candidate->setPrinterName(printer_->printerName());
    QPrintDialog dialog(candidate.get(), this);
    dialog.setObjectName(QStringLiteral("인쇄설정"));
    if (ctx_.runModal(dialog, QStringLiteral("인쇄설정")) == QDialog::Accepted) printer_ = std::move(candidate);
}

void ReportScreen::approvalBoxes() { waybill::openApprovalBoxes(ctx_); }

// Yes stores 0 (preview) and No stores 1; any other answer leaves the setting as it was.
void ReportScreen::waybillPreviewQuestion()
{
    const prompt::Answer a = ctx_.prompter().ask(
        {QStringLiteral("미리보기 설정"), QStringLiteral("미리보기로 설정하시겠습니가?"), prompt::Buttons::YesNo, prompt::Icon::Stop, 0});
    if (a == prompt::Answer::Yes) ctx_.state.송장인쇄 = 0;
    else if (a == prompt::Answer::No) ctx_.state.송장인쇄 = 1;
}

// Exports the table behind the grid. The work area and the record are noted first, and the steps
// after the catch restore them whether or not the export succeeded.
void ReportScreen::exportExcel()
{
    const ReportKind* k = reportKind(ctx_.state.prt_chk);
    tables::Cursor* t = shownTable(ctx_);
    if (!k || !t) return;
    tables::DataSession& data = ctx_.data();
    const int area = data.currentArea();
    const int at = t->recno();
    try {
        ctx_.folder.makeFolder(u"Excel");
        // make_excel is given no table, so the report's area has to be the selected one before it
        // is called.
        data.select(k->alias);
        // make_excel copies the visible records: the rows marked deleted stay out.
        t->setHideDeleted(true);
        shell::make_excel(ctx_, excel_, objectName());
    } catch (const std::exception& e) {
        // Table and office errors carry their text in message(); any other exception falls back to
        // what(), read as UTF-8.
        const auto* te = dynamic_cast<const tables::Error*>(&e);
        const auto* oe = dynamic_cast<const office::Error*>(&e);
        ctx_.prompter().tell(QString(), te ? te->message() : oe ? oe->message() : QString::fromUtf8(e.what()),
                             prompt::Icon::Stop);
    }
    t->setHideDeleted(false);
    t->go(at);
    // The earlier area is selected again only if it still holds a table.
    if (data.area(area)) data.select(area);
    model_->reset();
}

// Works on the same excel_ member that exportExcel passes to make_excel, so the two share the file
// name kept there.
void ReportScreen::openExport()
{
    try {
        shell::엑셀파일열기(ctx_, excel_);
    } catch (const office::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

void ReportScreen::gridWidths()
{
    // Counts the report's own columns, without the delete mark that bindShown adds, and is 0 when
    // no kind is known. The call below caps it at 11: 14 columns pass 11, 9 pass 9.
    const int shown = int(reportKind(ctx_.state.prt_chk) ? reportKind(ctx_.state.prt_chk)->columns.size() : 0);
    try {
        shell::grid_width(ctx_, std::min(11, shown), QStringLiteral("1"), this);
    } catch (const tables::Error& e) {
        ctx_.prompter().tell(QString(), e.message(), prompt::Icon::Stop);
    }
}

// Sees only the widgets the filter was installed on: the four client and site boxes, the grid and
// the action buttons. Returning true consumes the event, so a handled right-click opens no
// standard menu and a handled Enter does not travel on to the dialog.
bool ReportScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const QString name = watched->objectName();
        if (name == u"Command2") editLayout();
        else if (name == u"Command9") waybillPreviewQuestion();
        else if (name == u"Command1") openExport();
        else if (name == u"거래처명" || name == u"현장명") static_cast<QLineEdit*>(watched)->clear();
        else return QDialog::eventFilter(watched, event);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad; both start a search.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched->objectName() == u"거래처명") {
            searchClient();
            return true;
        }
        if (enter && watched->objectName() == u"현장명") {
            searchSite();
            return true;
        }
        // With no current cell the column is -1, so the shortcut does nothing then.
        if (watched == grid_ && key->key() == Qt::Key_P && (key->modifiers() & Qt::ControlModifier) &&
            grid_->currentIndex().column() == 0) {
            gridWidths();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog would answer Esc with reject(). Going through quit() resets the state first and ends the
// dialog as accepted, just like the Command6 button.
void ReportScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        quit();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ReportScreen::closeEvent(QCloseEvent* event)
{
    leave();
    QDialog::closeEvent(event);
}

void ReportScreen::quit()
{
    leave();
    accept();
}

// Only assigns fixed values, so repeating it does no harm. That is relied on: quit() or
// closeEvent() calls it, and openReportScreen calls it once more.
void ReportScreen::leave()
{
    ctx_.state.work = 0;
    ctx_.state.finame.clear();
}

// The screen lives on the stack and the state holds its address, so runModal has to last until the
// window is closed. The constructor has already run the first report before the window appears.
void openReportScreen(AppContext& ctx)
{
    ReportScreen screen(ctx);
    ctx.state.rview_name = &screen;
    ctx.runModal(screen, QStringLiteral("Rview_name"));
    screen.leave();  // however the window was closed
}

// Both keys lead to the same opener, so the screen behaves alike whichever name it is called by.
void registerReportScreens(ScreenRegistry& registry)
{
    registry.add(keys::reports, openReportScreen);
    registry.add(keys::reportsForm, openReportScreen);
}

}  // namespace reports
