/*
 * Runs a modal dialog that loads one day's records into a table area and lets the user correct
 * them in a grid. The constructor calls openReading and puts a CursorTableModel over the area's
 * cursor; read, addRow and switchOrder then change the table through free functions and reset the
 * model so that the grid shows the result. The set-up window held in ctx.state.super_name is
 * disabled from construction until done() runs, and closed_ makes that release happen once.
 * openReadingScreen keeps the dialog on its stack and publishes it in ctx.state.read_day while it
 * is modal.
 */
#include "process/screens/ReadingScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "process/ProductionUnit.h"
#include "process/Reading.h"
#include "process/screens/EntryPattern.h"
#include "shell/screens/FormLook.h"
#include "platform/tables/Cursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace process {
namespace {

// The text names the opposite order from the constant: the caption offers what the next press
// switches to, so kByTime, shown while order_ is 1, reads "arrange by spec".
const QString kByTime = QStringLiteral(" 규격별로 정리 ");
const QString kBySpec = QStringLiteral(" 시간대별 정리 ");

}  // namespace

ReadingScreen::ReadingScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("READ_DAY"));
    setWindowTitle(QStringLiteral("자동공정관리"));
    move(ctx.state.vleft, ctx.state.vtop);
    ctx.state.form_name = QStringLiteral("READ_DAY");
    // Pairs with done(), which enables the set-up window again; a way out of this dialog that
    // skipped done() would leave that window dead.
    if (QObject* setUp = ctx.state.super_name.data())
        if (auto* w = qobject_cast<QWidget*>(setUp)) w->setEnabled(false);
    openReading(ctx);

    auto* outer = new QVBoxLayout(this);
    auto* label3 = new QLabel(QStringLiteral("송장읽기"));
    label3->setObjectName(QStringLiteral("Label3"));
    QFont big = label3->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    label3->setFont(big);
    outer->addWidget(label3);

    auto* top = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("읽어올 날자"));
    label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(label1);
    text1_ = new QLineEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    // The mask is set before the text, so the start date falls into the fixed dots that read()
    // later parses as yyyy.MM.dd.
    text1_->setInputMask(QStringLiteral("9999.99.99"));
    text1_->setText(ctx.state.start_date.text());
    text1_->installEventFilter(this);
    top->addWidget(text1_);
    auto* group = new QGroupBox(QStringLiteral("송  장   자  료"));
    group->setObjectName(QStringLiteral("Label4"));
    auto* gl = new QHBoxLayout(group);
    auto* option = new QRadioButton(QStringLiteral("자료 읽어오기"));
    option->setObjectName(QStringLiteral("Optiongroup1"));
    gl->addWidget(option);
    // The radio button serves as a push button: it is unchecked after each read. Qt allows this
    // because the button is alone in its group box; the checked one of several auto-exclusive
    // buttons would refuse to be unchecked.
    connect(option, &QRadioButton::clicked, this, [this, option] {
        read();
        option->setChecked(false);
    });
    top->addWidget(group);
    label2_ = new QLabel(QStringLiteral("읽 은 총 량"));
    label2_->setObjectName(QStringLiteral("Label2"));
    top->addWidget(label2_);
    text2_ = new QLineEdit(QStringLiteral("0"));
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    top->addWidget(text2_);
    outer->addLayout(top);

    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const QList<ui::GridColumn> columns{
        {QStringLiteral("NO"), QStringLiteral("NO"), 40, ui::Mask::number(0, false), true},
        {QStringLiteral("시간"), QStringLiteral("TIME"), 50, ui::Mask::text(), true},
        {QStringLiteral("코드"), QStringLiteral("BCODE"), 50, ui::Mask::text(), true},
        {QStringLiteral("규격"), QStringLiteral("BHAP"), 200, ui::Mask::text(), true},
        {QStringLiteral("출하량"), QStringLiteral("LUBE"), 60, ui::Mask::number(2, false), true},
        {QStringLiteral("차번"), QStringLiteral("CNO"), 50, ui::Mask::text(), true},
        {QStringLiteral("거래코드"), QStringLiteral("scode"), 70, ui::Mask::text(), true},
        {QStringLiteral("거래처명"), QStringLiteral("saho"), 160, ui::Mask::text(), true},
        {QStringLiteral("현장코드"), QStringLiteral("hcode"), 70, ui::Mask::text(), true},
        {QStringLiteral("현장명"), QStringLiteral("hyun"), 160, ui::Mask::text(), true},
    };
    model_ = new ui::CursorTableModel(ctx.data().area(kSuppanAlias), columns, this);
    // Patterns pair with the columns by position, from NO to CNO. The four columns after CNO have
    // no pattern, so the store check accepts any value there. Inserting a column among the first
    // six means inserting a pattern at the same place.
    const QList<EntryPattern> patterns{EntryPattern::number(4), EntryPattern::text(4), EntryPattern::text(4),
                                       EntryPattern::free(),    EntryPattern::anyNumber(), EntryPattern::text(4)};
    // The model hands over a field index, not a grid column, so the loop looks for the column
    // whose field has that index. The check reads the record and leaves the passed value unused;
    // returning false refuses the edit.
    model_->setStore([this, patterns](tables::Cursor& record, int field, const QVariant&) {
        for (int i = 0; i < patterns.size(); ++i)
            if (record.fieldIndex(model_->columns()[i].field) == field && !fitsPattern(record, field, patterns[i]))
                return false;
        return true;
    });
    connect(model_, &ui::CursorTableModel::editRefused, this, [this](const QModelIndex& index, const QString&) {
        ctx_.prompter().tell(QStringLiteral("작업중지"),
                             QStringLiteral("%1: 4자리 숫자로 입력하세요.").arg(model_->columns()[index.column()].header),
                             prompt::Icon::Stop);
    });
    styleGrid(grid_, ctx.ribbonStyle);
    ui::bindGrid(grid_, model_);
    grid_->installEventFilter(this);
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* command1 = new QPushButton(QStringLiteral("자료추가"));
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &ReadingScreen::addRow);
    command2_ = new QPushButton(kByTime);
    command2_->setObjectName(QStringLiteral("Command2"));
    connect(command2_, &QPushButton::clicked, this, &ReadingScreen::switchOrder);
    auto* command6 = new QPushButton(QStringLiteral("닫기"));
    command6->setObjectName(QStringLiteral("Command6"));
    command6->setToolTip(QStringLiteral("출하관리 프로그램을 끝냄니다."));
    connect(command6, &QPushButton::clicked, this, &QDialog::accept);
    // In a QDialog, Enter presses an auto-default button; switching that off keeps Enter in the
    // date box from adding a row or closing the dialog.
    for (QPushButton* b : {command1, command2_, command6}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    resize(980, 600);
}

ReadingScreen::~ReadingScreen()
{
    // The model is a child object and outlives this body, so it lets go of the cursor first. The
    // done() call covers a dialog destroyed without being closed, which would otherwise leave the
    // set-up window disabled.
    model_->setCursor(nullptr);
    if (!closed_) done(QDialog::Rejected);
}

void ReadingScreen::read()
{
    // The mask checks digits, not the calendar: 2024.13.01 fits it but gives an invalid QDate, so
    // the method stops before the table is touched.
    const QDate day = QDate::fromString(text1_->text(), QStringLiteral("yyyy.MM.dd"));
    if (!day.isValid()) {
        ctx_.prompter().tell(QStringLiteral("자료 확인"), QStringLiteral("읽어올 날자를 확인하세요."), prompt::Icon::Stop);
        return;
    }
    const ReadResult r = readDay(ctx_, day);
    // The reset comes before the result is tested, so the grid is refreshed even when nothing was
    // read; the label and total then keep their earlier contents.
    model_->reset();
    if (!r.read) return;
    label2_->setText(ctx_.state.hogi + QStringLiteral("호기 읽은총량"));
    text2_->setText(r.total.toString(2));
}

void ReadingScreen::addRow()
{
    if (!ctx_.prompter().confirm(QStringLiteral("자료 추가"), QStringLiteral(" 자료를 추가하시겠습니까? "))) return;
    addReadingRow(ctx_);
    model_->reset();
    // goBottom moves the table's cursor and followCursor brings the grid to it; the reset has to
    // come first so that the model knows the new row.
    if (tables::Cursor* t = ctx_.data().area(kSuppanAlias)) t->goBottom();
    model_->followCursor();
    grid_->setFocus();
}

void ReadingScreen::switchOrder()
{
    // order_ toggles between 1 and 2, and the table, the caption and the grid are brought into
    // line with it in that order.
    order_ = order_ == 1 ? 2 : 1;
    setReadingOrder(ctx_, order_);
    command2_->setText(order_ == 2 ? kBySpec : kByTime);
    model_->reset();
}

void ReadingScreen::done(int result)
{
    // Reached through accept, reject and the destructor. closed_ lets the state be released on the
    // first call and skipped on a later one.
    if (!closed_) {
        closed_ = true;
        ctx_.state.work = 0;
        if (QObject* setUp = ctx_.state.super_name.data())
            if (auto* w = qobject_cast<QWidget*>(setUp)) w->setEnabled(true);
    }
    QDialog::done(result);
}

bool ReadingScreen::eventFilter(QObject* watched, QEvent* event)
{
    // QDialog would treat Escape as a rejection; from the date box it closes the dialog as
    // accepted instead.
    if (watched == text1_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        accept();
        return true;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Ctrl+P in the first column: the widths of the first six columns.
        if (k->key() == Qt::Key_P && (k->modifiers() & Qt::ControlModifier) && grid_->currentIndex().column() == 0) {
            // A table error is turned into a message here, so it does not travel out through Qt's
            // event dispatch. The key counts as handled either way.
            try {
                shell::grid_width(ctx_, 6, QStringLiteral("1"), this);
            } catch (const tables::Error& e) {
                ctx_.prompter().tell(QStringLiteral("작업중지"), e.message(), prompt::Icon::Stop);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void openReadingScreen(AppContext& ctx)
{
    ReadingScreen screen(ctx);
    // read_day points at a local object, so it is cleared as soon as runModal returns, before the
    // dialog is destroyed.
    ctx.state.read_day = &screen;
    ctx.runModal(screen, kReadingInstance);
    ctx.state.read_day = nullptr;
}

void registerReadingScreens(ScreenRegistry& registry)
{
    // Both keys open the same dialog. The unit is not passed on: read() takes its number from
    // ctx.state.hogi.
    registry.add(keys::readDay1, [](AppContext& c) { openReadingScreen(c); });
    registry.add(keys::readDay2, [](AppContext& c) { openReadingScreen(c); });
}

}  // namespace process
