/*
 * Runs the dialog that generates, prints and stores a series of waybills from one parameter
 * record. Typing in a box writes straight to that record, and the lookups work on the shared
 * context, after which the boxes are read back from the record. Generating fills the list cursor
 * from the parameters and the vehicle cursor, and the list model must be reset after such a change
 * to show it. The current rows of both grids live in the program state, not in the form. The
 * tables have to be open before the form is built and may be closed only after it is gone.
 */
#include "waybill/screens/SeriesScreen.h"

#include "context/AppContext.h"
#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/FormKeys.h"
#include "waybill/Series.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace waybill {
namespace {

// Shared by both grids: the first column is light green in every row, and cyan marks the rest of
// the current row.
const QColor kLightGreen(192, 220, 192);
const QColor kCyan(0, 255, 255);

// Fields whose box selects its whole text on entry.
const QStringList kSelectOnEntry{QStringLiteral("saho"), QStringLiteral("hyun"), QStringLiteral("bcode"),
                                 QStringLiteral("bhap"), QStringLiteral("ye"), QStringLiteral("mollube"),
                                 QStringLiteral("f_carnol"), QStringLiteral("prt")};

// Selects a line edit's text when it gains focus. The selection waits for the next turn of the
// event loop, because a mouse click that gives the focus would otherwise place the cursor
// afterwards and clear it. The edit is the timer's context object, so nothing fires if it has been
// destroyed meanwhile.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        // The event is only observed; the edit still has to process its own focus change.
        return false;
    }
};

void boldHeader(QTableView* view)
{
    QFont f = view->horizontalHeader()->font();
    f.setBold(true);
    view->horizontalHeader()->setFont(f);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

}  // namespace

// The order of construction matters: the parameter grid must be the first item of the outer layout
// for addBox, the boxes must exist before showParams fills them, and the vehicle cursor must exist
// before its model.
WaybillSeriesForm::WaybillSeriesForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("gara_song"));
    setWindowTitle(QStringLiteral("수동송장발행"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    ui::enterMovesNext(this);

    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    // addBox finds this grid as item 0 of the outer layout, so nothing may be added to that layout
    // ahead of it.
    outer->addLayout(form);
    addBox(QStringLiteral("작업일자"), QStringLiteral("date"), 0, 0);
    addBox(QStringLiteral("예정코드"), QStringLiteral("code"), 0, 2)->setMaxLength(6);
    plan_ = new QPushButton(QStringLiteral("..."), this);
    form->addWidget(plan_, 0, 4);
    addBox(QStringLiteral("거래처코드"), QStringLiteral("scode"), 1, 0)->setMaxLength(6);
    addBox(QStringLiteral("거래처명"), QStringLiteral("saho"), 1, 2);
    addBox(QStringLiteral("현장코드"), QStringLiteral("hcode"), 2, 0)->setMaxLength(4);
    addBox(QStringLiteral("현장명"), QStringLiteral("hyun"), 2, 2);
    addBox(QStringLiteral("규격코드"), QStringLiteral("bcode"), 3, 0);
    addBox(QStringLiteral("규격명"), QStringLiteral("bhap"), 3, 2);
    addBox(QStringLiteral("총출하량"), QStringLiteral("ye"), 4, 0);
    addBox(QStringLiteral("톤 수"), QStringLiteral("mollube"), 4, 2);
    addBox(QStringLiteral("첫차시간"), QStringLiteral("f_carnol"), 5, 0)->setMaxLength(4);
    addBox(QStringLiteral("간  격"), QStringLiteral("prt"), 5, 2);
    // The client and site names are typed in Korean, so input methods are switched on for these
    // two boxes.
    for (const QString& f : {QStringLiteral("saho"), QStringLiteral("hyun")})
        box(f)->setAttribute(Qt::WA_InputMethodEnabled, true);
    auto* selectAll = new SelectAllOnFocus(this);
    for (const QString& f : kSelectOnEntry) box(f)->installEventFilter(selectAll);
    showParams();

    // The generated list and the vehicle list.
    auto* grids = new QHBoxLayout;
    outer->addLayout(grids);
    listGrid_ = new QTableView(this);
    listGrid_->setObjectName(QStringLiteral("grid1"));
    QList<ui::GridColumn> listColumns{
        {QStringLiteral("차번호"), QStringLiteral("CNO"), 60, ui::Mask::text(), true},
        {QStringLiteral("이  름"), QStringLiteral("NAME"), 80, ui::Mask::text(), true},
        {QStringLiteral("시간"), QStringLiteral("TIME"), 50, ui::Mask::text(), true},
        {QStringLiteral("생산량"), QStringLiteral("LUBE"), 60, ui::Mask::number(2), true},
        {QStringLiteral("누  계"), QStringLiteral("NUGE2"), 70, ui::Mask::number(2), true},
        {QStringLiteral("대수"), QStringLiteral("NUGE1"), 40, ui::Mask::number(0), true},
        {QStringLiteral("공차"), QStringLiteral("bincar"), 60, ui::Mask::number(2), true},
        {QStringLiteral("온도"), QStringLiteral("temp"), 40, ui::Mask::number(0), true}};
    // The model works on the shared list cursor, which the form does not own; generate, print and
    // store change that cursor behind it and then call reset().
    listModel_ = new ui::CursorTableModel(seriesList(ctx_), listColumns, this);
    // The rule reads cnow_recno at paint time, so moving the highlight takes only a new record
    // number and a repaint. With record 3 current, its first cell stays light green and its other
    // cells turn cyan.
    listModel_->setColourRule([this](const tables::Cursor&, int recno, int column) {
        ui::CellColours c;
        c.background = column == 0 ? kLightGreen : recno == ctx_.state.cnow_recno ? kCyan : QColor(Qt::white);
        return c;
    });
    listGrid_->setModel(listModel_);
    ui::bindGrid(listGrid_, listModel_);
    QFont bold = listGrid_->font();
    bold.setBold(true);
    listGrid_->setFont(bold);
    boldHeader(listGrid_);
    connect(listModel_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        // The number has to be stored before the repaint, since the colour rule compares against
        // it.
        ctx_.state.cnow_recno = recno;
        listModel_->repaint();
    });
    grids->addWidget(listGrid_, 3);

    // The form owns the vehicle cursor; the model gets a plain pointer to it, and generate()
    // passes the same cursor on, so it must stay alive as long as the form is in use.
    cars_ = seriesVehicles(ctx_);
    carGrid_ = new QTableView(this);
    carGrid_->setObjectName(QStringLiteral("grid2"));
    carModel_ = new ui::CursorTableModel(cars_.get(),
                                         {{QStringLiteral("코드"), QStringLiteral("CNO"), 50, ui::Mask::text()},
                                          {QStringLiteral("기 사 명"), QStringLiteral("NAME"), 80, ui::Mask::text()},
                                          {QStringLiteral("공차질량"), QStringLiteral("bincar"), 60, ui::Mask::number(2)}},
                                         this);
    // Same rule as for the list, but against car_recno, so each grid keeps its own highlight.
    carModel_->setColourRule([this](const tables::Cursor&, int recno, int column) {
        ui::CellColours c;
        c.background = column == 0 ? kLightGreen : recno == ctx_.state.car_recno ? kCyan : QColor(Qt::white);
        return c;
    });
    carGrid_->setModel(carModel_);
    ui::bindGrid(carGrid_, carModel_);
    // The vehicle list is for choosing only; no click or key opens a cell editor.
    carGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont small = carGrid_->font();
    small.setPointSize(10);
    carGrid_->setFont(small);
    boldHeader(carGrid_);
    connect(carModel_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.car_recno = recno;
        carModel_->repaint();
    });
    grids->addWidget(carGrid_, 2);

    // Sums, range and buttons.
    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    sum_ = new QLineEdit(this);
    sum_->setObjectName(QStringLiteral("sum"));
    sum_->setReadOnly(true);
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("count"));
    count_->setReadOnly(true);
    bottom->addWidget(sum_);
    bottom->addWidget(new QLabel(QStringLiteral("㎥"), this));
    bottom->addWidget(count_);
    // The print range starts as 1 to 1, a single waybill, and takes up to three characters at each
    // end.
    from_ = new QLineEdit(QStringLiteral("1"), this);
    from_->setObjectName(QStringLiteral("from"));
    from_->setMaxLength(3);
    to_ = new QLineEdit(QStringLiteral("1"), this);
    to_->setObjectName(QStringLiteral("to"));
    to_->setMaxLength(3);
    bottom->addWidget(from_);
    bottom->addWidget(new QLabel(QStringLiteral("부터"), this));
    bottom->addWidget(to_);
    bottom->addWidget(new QLabel(QStringLiteral("까지"), this));
    generate_ = new QPushButton(QStringLiteral("자료생성"), this);
    print_ = new QPushButton(QStringLiteral("인쇄"), this);
    store_ = new QPushButton(QStringLiteral("송장자료저장"), this);
    quit_ = new QPushButton(this);
    quit_->setObjectName(QStringLiteral("quit"));
    quit_->setText(QStringLiteral("종료"));
    quit_->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    for (QPushButton* b : {generate_, print_, store_, quit_}) {
        // Push buttons in a QDialog are auto-default, so Enter in a box could otherwise press one
        // of them, for instance start printing.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    plan_->setAutoDefault(false);

    // The button hands the focus to the code box after the pick, so the operator goes on from the
    // chosen plan number.
    connect(plan_, &QPushButton::clicked, this, [this] { lookup(&pickSeriesPlan, box(QStringLiteral("code"))); });
    connect(box(QStringLiteral("saho")), &QLineEdit::returnPressed, this,
            [this] { lookup(&findSeriesClient, box(QStringLiteral("saho"))); });
    connect(box(QStringLiteral("hyun")), &QLineEdit::returnPressed, this,
            [this] { lookup(&findSeriesSite, box(QStringLiteral("hyun"))); });
    // Both product boxes share findSeriesProduct; the flag is true when the search starts from the
    // code box and false from the name box. No box is named to keep the focus, so it stays where
    // the lookup leaves it.
    connect(box(QStringLiteral("bcode")), &QLineEdit::returnPressed, this,
            [this] { lookup([](AppContext& c) { findSeriesProduct(c, true); }, nullptr); });
    connect(box(QStringLiteral("bhap")), &QLineEdit::returnPressed, this,
            [this] { lookup([](AppContext& c) { findSeriesProduct(c, false); }, nullptr); });
    // These four boxes use Enter for their own lookup through returnPressed, so they are marked
    // apart from the form's rule that Enter moves to the next box.
    for (const QString& f : {QStringLiteral("saho"), QStringLiteral("hyun"), QStringLiteral("bcode"), QStringLiteral("bhap")})
        box(f)->setProperty(ui::kKeepsEnter, true);
    connect(generate_, &QPushButton::clicked, this, &WaybillSeriesForm::generate);
    connect(print_, &QPushButton::clicked, this, &WaybillSeriesForm::print);
    connect(store_, &QPushButton::clicked, this, &WaybillSeriesForm::store);
    connect(quit_, &QPushButton::clicked, this, &QDialog::reject);

    // The main screen is locked while the form lives; done() unlocks it, and openWaybillSeries
    // does so once more after the modal run.
    if (ctx_.rodod) ctx_.rodod->setEnabled(false);
}

// Defined here and not in the header, because the unique_ptr member needs the full type of
// MemoryCursor to delete it and the header only declares that class.
WaybillSeriesForm::~WaybillSeriesForm() = default;

// Puts the caption at the given column and the box one column to its right, so a row with captions
// at 0 and 2 has its boxes at 1 and 3.
QLineEdit* WaybillSeriesForm::addBox(const QString& caption, const QString& field, int row, int column)
{
    auto* grid = static_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    grid->addWidget(new QLabel(caption, this), row, column);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field);
    grid->addWidget(edit, row, column + 1);
    boxes_.insert(field, edit);
    // textEdited fires for typing but not for setText, so showParams() can fill the boxes without
    // writing back. For the same reason a plan number that arrives through the plan button does
    // not reset the series owner.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& t) {
        writeField(field, t);
        // A plan number typed by hand is the station's own kind and entity.
        if (field == u"code") resetSeriesOwner(ctx_);
    });
    return edit;
}

QLineEdit* WaybillSeriesForm::box(const QString& field) const { return boxes_.value(field); }

// Fills the boxes from the first record; without a cursor or a record they keep what they show.
// Plan number 0 appears as an empty box.
void WaybillSeriesForm::showParams()
{
    tables::Cursor* p = seriesParams(ctx_);
    if (!p) return;
    p->goTop();
    if (p->eof()) return;
    box(QStringLiteral("date"))->setText(p->date(u"date").toString(QStringLiteral("yyyy.MM.dd")));
    const int code = p->integer(u"code");
    box(QStringLiteral("code"))->setText(code ? QString::number(code) : QString());
    for (const char* f : {"scode", "saho", "hcode", "hyun", "bcode", "bhap", "f_carnol"})
        box(QString::fromLatin1(f))->setText(p->trimmed(QString::fromLatin1(f)));
    box(QStringLiteral("ye"))->setText(p->number(u"ye").toString(2));
    box(QStringLiteral("mollube"))->setText(p->number(u"mollube").toString(2));
    box(QStringLiteral("prt"))->setText(QString::number(p->integer(u"prt")));
}

// Runs on every keystroke, so it also meets half-typed values. The text is converted by field:
// date, whole number, number rounded to two decimals, or trimmed text.
void WaybillSeriesForm::writeField(const QString& field, const QString& value)
{
    tables::Cursor* p = seriesParams(ctx_);
    if (!p) return;
    try {
        p->goTop();
        const QString t = value.trimmed();
        // The pattern must match the one in showParams(). A half-typed date such as 2024.0 does
        // not parse and gives an invalid QDate.
        if (field == u"date")
            p->replace(field, QDate::fromString(t, QStringLiteral("yyyy.MM.dd")));
        else if (field == u"code" || field == u"prt")
            p->replace(field, int(Decimal::leading(t).toInt()));
        else if (field == u"ye" || field == u"mollube")
            p->replace(field, QVariant::fromValue(Decimal::leading(t).rounded(2)));
        else
            p->replace(field, t);
    } catch (const tables::Error&) {
        // A value the field cannot hold stays in the box only.
    }
}

// The lookup gets no text: it finds the typed value in the record, where writeField() has already
// put it. The boxes are refreshed whether or not anything was found, and the focus is set last so
// that a dialog opened by the lookup cannot leave it elsewhere.
void WaybillSeriesForm::lookup(void (*find)(AppContext&), QLineEdit* stay)
{
    find(ctx_);
    showParams();
    if (stay) stay->setFocus();
}

// When generation reports false, the list and the sums on screen stay as they were.
void WaybillSeriesForm::generate()
{
    if (!generateSeries(ctx_, *cars_)) return;
    listModel_->reset();
    showSums();
}

// Called after generation only; printing and storing refresh the list but leave these two boxes
// alone.
void WaybillSeriesForm::showSums()
{
    tables::Cursor* list = seriesList(ctx_);
    if (!list) return;
    const SeriesSums s = seriesSums(*list);
    sum_->setText(ui::formatValue(QVariant::fromValue(s.total), ui::Mask::number(2, true)));
    count_->setText(ui::formatValue(s.count, ui::Mask::number(0, true)));
}

void WaybillSeriesForm::print()
{
    // A range end that is empty or no number is passed on as 0.
    printSeriesRange(ctx_, from_->text().trimmed().toInt(), to_->text().trimmed().toInt());
    listModel_->reset();
}

void WaybillSeriesForm::store()
{
    storeSeries(ctx_);
    listModel_->reset();
}

// Quit and Esc both reach this through reject(), so the main screen is unlocked on either way out.
void WaybillSeriesForm::done(int result)
{
    if (ctx_.rodod) ctx_.rodod->setEnabled(true);
    QDialog::done(result);
}

void openWaybillSeries(AppContext& ctx)
{
    if (!openSeries(ctx)) return;
    {
        // The inner block destroys the form, and with it the models that point at the list cursor,
        // before closeSeries() runs.
        WaybillSeriesForm form(ctx);
        ctx.runModal(form, QStringLiteral("gara_song"));
        // Repeats the unlock in done(), for a modal run that returns without having closed the
        // form.
        if (ctx.rodod) ctx.rodod->setEnabled(true);
    }
    closeSeries(ctx);
}

void registerWaybillSeriesScreen(ScreenRegistry& registry)
{
    registry.add(keys::waybillSeries, [](AppContext& c) { openWaybillSeries(c); });
}

}  // namespace waybill
