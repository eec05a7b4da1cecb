/*
 * Shows the plans and waybills of a date range in two grids and remakes both when one of the end
 * date's boxes is left. A rebuild detaches the models, remakes the local tables, then looks the
 * areas up again and binds them, so no model holds a cursor while its table is replaced. Mouse,
 * key and focus events pass through one event filter into the public operations, which work on the
 * current record of a grid's cursor. The range and the sorted column are also kept in the shared
 * program state.
 */
#include "status/screens/ReviewScreen.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/StyledGrid.h"
#include "status/Review.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace status {

// A cursor model with one marked column: yellow cells with bold text under a bold red
// header; every other column white, plain, its header black.
class MarkModel : public ui::CursorTableModel {
public:
    using ui::CursorTableModel::CursorTableModel;
    // Takes a zero-based column, or -1 to remove the mark. The header change is signalled for the
    // whole row of headers because the column that loses the mark must be redrawn as well as the
    // one that gains it.
    void setMarked(int column)
    {
        marked_ = column;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        repaint();
    }
    int marked() const { return marked_; }
    // While a mark is set, colour and font are answered for every header, the unmarked ones too,
    // so they come out black and plain whatever the base model would say. With no mark the base
    // decides.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && marked_ >= 0) {
            const bool on = section == marked_;
            if (role == Qt::ForegroundRole) return on ? QColor(255, 0, 0) : QColor(Qt::black);
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(on);
                return f;
            }
        }
        return ui::CursorTableModel::headerData(section, orientation, role);
    }
    // Overrides background and font only; the text and the other roles still come from the cursor.
    // The plan list is never marked, so it keeps the base model's look.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (index.isValid() && marked_ >= 0) {
            const bool on = index.column() == marked_;
            if (role == Qt::BackgroundRole) return on ? QColor(255, 255, 0) : QColor(Qt::white);
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(on);
                return f;
            }
        }
        return ui::CursorTableModel::data(index, role);
    }

private:
    // Zero-based, -1 for none; markedColumn() adds 1, which turns "none" into 0.
    int marked_ = -1;
};

namespace {

QList<ui::GridColumn> planColumns()
{
    using ui::GridColumn;
    using ui::Mask;
    QList<GridColumn> c{GridColumn(QStringLiteral("No"), QStringLiteral("code"), 30, Mask::number(0, false)),
                        GridColumn(QStringLiteral("CODE"), QStringLiteral("scode"), 50),
                        GridColumn(QStringLiteral("거 래 처"), QStringLiteral("saho"), 120),
                        GridColumn(QStringLiteral("CODE"), QStringLiteral("hcode"), 50),
                        GridColumn(QStringLiteral("현 장 명"), QStringLiteral("hyun"), 120),
                        GridColumn(QStringLiteral("골재"), QStringLiteral("gol"), 60),
                        GridColumn(QStringLiteral("시멘"), QStringLiteral("simen"), 60),
                        GridColumn(QStringLiteral("CODE"), QStringLiteral("bcode"), 45),
                        GridColumn(QStringLiteral("규격명"), QStringLiteral("bhap"), 120),
                        GridColumn(QStringLiteral("예정량"), QStringLiteral("ye"), 62, Mask::number(2, false)),
                        GridColumn(QStringLiteral("출하량"), QStringLiteral("ch"), 62, Mask::number(2, false)),
                        GridColumn(QStringLiteral("잔량"), QStringLiteral("jan"), 62, Mask::number(2, false)),
                        GridColumn(QStringLiteral("차수"), QStringLiteral("nuge"), 36, Mask::number(0, false)),
                        GridColumn(QStringLiteral("막차"), QStringLiteral("f_time"), 40),
                        GridColumn(QStringLiteral("전화번호"), QStringLiteral("remk"), 120)};
    // Indexes 5 to 7 are the columns 6 to 8 for which eventFilter accepts a right click. Moving a
    // column means changing these indexes and that range together.
    c[5].toolTip = QStringLiteral("우측 마우스를 클릭하면 골재관리 화면이 표시됩니다!!!");
    c[6].toolTip = QStringLiteral("우측 마우스를 클릭하면 시멘트관리 화면이 표시됩니다!!!");
    c[7].toolTip = QStringLiteral("우측 마우스를 클릭하면 배합관리 화면이 표시됩니다!!!");
    return c;
}

// The order and count matter: headerClicked accepts 1 to 20, one for each entry, and hands that
// position to sortWaybills as the sort column.
QList<ui::GridColumn> waybillColumns()
{
    using ui::GridColumn;
    using ui::Mask;
    const struct {
        const char* header;
        const char* field;
        int width;
        int places;  // -1 text
    } cols[] = {{"송장No", "cono", 50, 0},     {"예정코드", "code", 40, 0},   {"거래처코드", "scode", 60, -1},
                {"거래처명", "saho", 110, -1}, {"현장코드", "hcode", 60, -1}, {"현장명", "hyun", 110, -1},
                {"시간", "time", 40, -1},      {"차번호", "cno", 60, -1},     {"기사명", "name", 60, -1},
                {"대수", "nuge1", 36, 0},      {"출하량", "lube", 56, 2},     {"출하누계", "nuge2", 64, 2},
                {"골재", "gol", 60, -1},       {"시멘트", "simen", 60, -1},   {"배합코드", "bcode", 50, -1},
                {"배합명", "bhap", 110, -1},   {"몰탈코드", "m_bcode", 50, -1}, {"몰탈배합", "m_bhap", 80, -1},
                {"몰탈량", "mollube", 50, 2},  {"호기", "bno", 34, 0}};
    QList<GridColumn> out;
    for (const auto& c : cols)
        out << GridColumn(QString::fromUtf8(c.header), QString::fromLatin1(c.field), c.width,
                          c.places < 0 ? Mask{} : Mask::number(c.places, false));
    out[0].toolTip = QStringLiteral("추가 하려면 오른쪽 마우스를 클릭하세요");
    return out;
}

// Empty or non-numeric text gives 0, so a badly filled box reaches formDate as a zero part and the
// date is judged there, not here.
int number(const QLineEdit* b) { return b->text().trimmed().toInt(); }

}  // namespace

// The boxes and both models must exist before the closing setDates and rebuild, which write into
// them without checking.
ReviewScreen::ReviewScreen(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("o_nolo"));
    setWindowTitle(QStringLiteral("송장관리"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setModal(false);
    ctx_.state.old_colm = QStringLiteral("Column1");

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* dates = new QGroupBox(QStringLiteral("확인 할 날자"), this);
    auto* dg = new QHBoxLayout(dates);
    // The box is registered under its object name because eventFilter recognises it by looking
    // that name up and comparing the pointer. Without the filter, leaving the box would neither
    // copy nor reload anything.
    auto dateBox = [&](const QString& name, const QString& unit, int width) {
        auto* b = new QLineEdit(dates);
        b->setObjectName(name);
        b->setFixedWidth(width);
        b->setAlignment(Qt::AlignRight);
        b->installEventFilter(this);
        boxes_.insert(name, b);
        dg->addWidget(b);
        dg->addWidget(new QLabel(unit, dates));
    };
    dateBox(QStringLiteral("Text24"), QStringLiteral("년"), 50);
    dateBox(QStringLiteral("Text25"), QStringLiteral("월"), 30);
    dateBox(QStringLiteral("Text26"), QStringLiteral("일"), 30);
    dg->addWidget(new QLabel(QStringLiteral("부터"), dates));
    dateBox(QStringLiteral("Text8"), QStringLiteral("년"), 50);
    dateBox(QStringLiteral("Text7"), QStringLiteral("월"), 30);
    dateBox(QStringLiteral("Text6"), QStringLiteral("일"), 30);
    dg->addWidget(new QLabel(QStringLiteral("까지"), dates));
    top->addWidget(dates);
    auto* totals = new QGridLayout;
    const struct {
        const char* caption;
        const char* name;
    } sums[] = {{"총예정량(㎥)", "Text2"}, {"총출하량(㎥)", "Text3"}, {"잔량(㎥)", "Text4"}, {"출하율(%)", "Text5"}};
    int col = 0;
    for (const auto& t : sums) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(t.name));
        // The totals are written by rebuild alone. Without focus they also stay out of the Tab
        // order, so Enter and Tab in the date boxes do not stop here.
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAlignment(Qt::AlignRight);
        b->setFixedWidth(90);
        boxes_.insert(b->objectName(), b);
        totals->addWidget(new QLabel(QString::fromUtf8(t.caption), this), 0, col);
        totals->addWidget(b, 1, col++);
    }
    top->addLayout(totals);
    auto* count = new QLineEdit(this);
    count->setObjectName(QStringLiteral("Text1"));
    count->setReadOnly(true);
    count->setFocusPolicy(Qt::NoFocus);
    count->setFixedWidth(110);
    boxes_.insert(count->objectName(), count);
    top->addWidget(count);
    top->addStretch(1);
    auto* daily = new QPushButton(QStringLiteral("일보 인쇄"), this);
    daily->setObjectName(QStringLiteral("Command2"));
    auto* exit = new QPushButton(this);
    exit->setObjectName(QStringLiteral("Command1"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(QStringLiteral("나가기"));
    for (QPushButton* b : {daily, exit}) {
        // In a dialog an auto-default button can be pressed by Enter, which here serves to move on
        // from a date box.
        b->setAutoDefault(false);
        buttons_.insert(b->objectName(), b);
        top->addWidget(b);
    }
    connect(daily, &QPushButton::clicked, this, &ReviewScreen::printDaily);
    connect(exit, &QPushButton::clicked, this, &ReviewScreen::exitClicked);
    root->addLayout(top);

    grid3_ = new QTableView(this);
    grid3_->setObjectName(QStringLiteral("Grid3"));
    // Starts without a cursor; bind() attaches one after the first rebuild.
    planModel_ = new MarkModel(nullptr, planColumns(), this);
    styleGrid(grid3_, ctx_.ribbonStyle);
    ui::bindGrid(grid3_, planModel_);
    grid3_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table view receives its mouse events on the viewport, so the filter must sit there and not
    // on the view itself.
    grid3_->viewport()->installEventFilter(this);
    root->addWidget(grid3_, 1);

    grid1_ = new QTableView(this);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    grid1_->setToolTip(QStringLiteral("헤더를 클릭하면 그 순으로 정렬됩니다."));
    waybillModel_ = new MarkModel(nullptr, waybillColumns(), this);
    styleGrid(grid1_, ctx_.ribbonStyle);
    ui::bindGrid(grid1_, waybillModel_);
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->viewport()->installEventFilter(this);
    // Qt counts sections from 0 and the operations count columns from 1.
    connect(grid1_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c + 1); });
    // Keeps the shared record position in step with the waybill row that is current.
    connect(waybillModel_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) { ctx_.state.so_pos = recno; });
    root->addWidget(grid1_, 1);

    // Opening: both dates on the working date.
    const QDate day = QDate::fromString(ctx_.state.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    setDates(day, day);
    rebuild(day, day);
    resize(1100, 700);
}

// The models are children of the dialog and are deleted only after this body has run, so they can
// still be detached here. Doing it a second time after closeEvent changes nothing.
ReviewScreen::~ReviewScreen() { letGo(); }

QLineEdit* ReviewScreen::box(const QString& name) const { return boxes_.value(name); }
QPushButton* ReviewScreen::button(const QString& name) const { return buttons_.value(name); }
int ReviewScreen::markedColumn() const { return waybillModel_->marked() + 1; }

// Writes the six boxes and the range in the program state together, so the two agree when the
// screen opens. It does not load anything.
void ReviewScreen::setDates(const QDate& from, const QDate& to)
{
    box(QStringLiteral("Text24"))->setText(QString::number(from.year()));
    box(QStringLiteral("Text25"))->setText(QString::number(from.month()));
    box(QStringLiteral("Text26"))->setText(QString::number(from.day()));
    box(QStringLiteral("Text8"))->setText(QString::number(to.year()));
    box(QStringLiteral("Text7"))->setText(QString::number(to.month()));
    box(QStringLiteral("Text6"))->setText(QString::number(to.day()));
    ctx_.state.start_date = DateOrText::ofText(dateText(from));
    ctx_.state.end_date = DateOrText::ofText(dateText(to));
}

// Has to run before the review tables are remade, since the models would otherwise go on reading
// cursors of the old ones.
void ReviewScreen::letGo()
{
    planModel_->setCursor(nullptr);
    waybillModel_->setCursor(nullptr);
}

// The areas are looked up by name each time instead of being remembered, so the models get the
// cursors that are there after a rebuild.
void ReviewScreen::bind()
{
    planModel_->setCursor(ctx_.data().area(kReviewPlans));
    planModel_->followCursor();
    waybillModel_->setCursor(ctx_.data().area(kReviewWaybills));
    waybillModel_->followCursor();
}

// When rebuildReview fails, the old totals and the mark stay, but the models are bound all the
// same; otherwise both grids would remain detached.
void ReviewScreen::rebuild(const QDate& from, const QDate& to)
{
    letGo();
    if (rebuildReview(ctx_, from, to)) {
        waybillModel_->setMarked(-1);
        const ReviewTotals t = reviewTotals(*ctx_.data().area(kReviewPlanSums));
        box(QStringLiteral("Text2"))->setText(totalText(t.planned));
        box(QStringLiteral("Text3"))->setText(totalText(t.shipped));
        box(QStringLiteral("Text4"))->setText(totalText(t.remaining));
        box(QStringLiteral("Text5"))->setText(t.rate);
    }
    bind();
}

// Copies one part of the start date into the same part of the end date: 3 typed in Text25 also
// appears in Text7. Nothing is loaded yet; that waits until an end box is left.
void ReviewScreen::fromBoxLeft(const QString& name)
{
    static const QMap<QString, QString> pairs{{QStringLiteral("Text24"), QStringLiteral("Text8")},
                                              {QStringLiteral("Text25"), QStringLiteral("Text7")},
                                              {QStringLiteral("Text26"), QStringLiteral("Text6")}};
    if (QLineEdit* to = box(pairs.value(name))) to->setText(box(name)->text());
}

// Runs on leaving any of the three end boxes and reads all six. If either date cannot be formed, a
// notice appears and the state and the lists stay as they were.
void ReviewScreen::toBoxLeft()
{
    const auto from = formDate(number(box(QStringLiteral("Text24"))), number(box(QStringLiteral("Text25"))),
                               number(box(QStringLiteral("Text26"))));
    const auto to = formDate(number(box(QStringLiteral("Text8"))), number(box(QStringLiteral("Text7"))),
                             number(box(QStringLiteral("Text6"))));
    if (!from || !to) {
        ctx_.prompter().tell(QString(), kReviewBadDate, prompt::Icon::Stop);
        return;
    }
    ctx_.state.start_date = DateOrText::ofText(dateText(*from));
    ctx_.state.end_date = DateOrText::ofText(dateText(*to));
    rebuild(*from, *to);
    // The count shown after a row copy belonged to the former list.
    box(QStringLiteral("Text1"))->clear();
    update();
}

// Takes a column counted from 1: header 3 marks index 2 and stores "Column3". Numbers outside 1 to
// 20 are ignored.
void ReviewScreen::headerClicked(int header)
{
    if (header < 1 || header > 20) return;
    waybillModel_->setMarked(header - 1);
    ctx_.state.old_colm = QStringLiteral("Column%1").arg(header);
    sortWaybills(ctx_, header);
    // The sort happens beneath the model, so the model must be reset before the view can follow
    // the cursor to its new row.
    waybillModel_->reset();
    waybillModel_->followCursor();
}

// Takes no row, so the row to be copied must be current beforehand; eventFilter sees to that. If
// the copy is not made, the count and the list stay untouched.
void ReviewScreen::rowCopy()
{
    if (!copyWaybillRow(ctx_)) return;
    tables::Cursor* song = ctx_.data().area(kReviewWaybills);
    box(QStringLiteral("Text1"))->setText(rowCountText(song ? song->recordCount() : 0));
    waybillModel_->reset();
    waybillModel_->followCursor();
}

// waybillPick chooses the screen from the record and the column, counted from 1. When it returns
// none, the double click does nothing.
void ReviewScreen::waybillDoubleClicked(int column)
{
    tables::Cursor* song = ctx_.data().area(kReviewWaybills);
    if (!song) return;
    if (const auto screen = waybillPick(ctx_, *song, column)) openSelectOnly(ctx_, *screen);
}

void ReviewScreen::planCellPicked(int column)
{
    if (const auto screen = planPick(column)) openSelectOnly(ctx_, *screen);
}

void ReviewScreen::printDaily() { ctx_.screens.open(keys::reportsForm, ctx_); }

void ReviewScreen::exitClicked()
{
    if (!ctx_.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral("지난 일자 출하 확인\r\n 종료하시겠습니까?"))) return;
    ctx_.state.work = 0;
    if (ctx_.rodod) ctx_.rodod->refreshVehiclePanel();
    // Set before close() so that a date box losing its focus while the window goes does not start
    // another rebuild.
    closing_ = true;
    close();
}

bool ReviewScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    // Focus that goes to a message box and comes back is no leaving.
    if (event->type() == QEvent::FocusOut && boxes_.value(name) == watched && !closing_ &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (name == u"Text24" || name == u"Text25" || name == u"Text26") fromBoxLeft(name);
        else if (name == u"Text8" || name == u"Text7" || name == u"Text6") toBoxLeft();
        return false;
    }
    if (event->type() == QEvent::KeyPress && boxes_.value(name) == watched) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is turned into Tab. sendEvent delivers at once, so the local event object
            // lives long enough, and the focus handler of the box being left has normally run
            // before this returns.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse && watched == grid1_->viewport()) {
        const QModelIndex at = grid1_->indexAt(mouse->position().toPoint());
        if (!at.isValid()) return QDialog::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton && at.column() == 0) {
            // Moves the model's current record to the clicked row first; without it the copy would
            // take the row selected before.
            grid1_->setCurrentIndex(at);
            rowCopy();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            grid1_->setCurrentIndex(at);
            waybillDoubleClicked(at.column() + 1);
            return true;
        }
    }
    if (mouse && watched == grid3_->viewport()) {
        const QModelIndex at = grid3_->indexAt(mouse->position().toPoint());
        if (!at.isValid()) return QDialog::eventFilter(watched, event);
        const int column = at.column() + 1;
        // A right click picks only in columns 6 to 8, while a double click picks in any column. A
        // click on index 5 gives column 6 and passes; index 8 gives 9 and does not.
        const bool rightClick = event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton &&
                                column >= 6 && column <= 8;
        if (event->type() == QEvent::MouseButtonDblClick || rightClick) {
            grid3_->setCurrentIndex(at);
            planCellPicked(column);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc asks only when no child widget has the focus and is otherwise swallowed, as is Enter.
// Neither reaches QDialog, whose own handling of Esc would close the window without a question.
void ReviewScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        QWidget* f = QApplication::focusWidget();
        if ((!f || f == this) &&
            ctx_.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral(" 종료하시겠습니까?"))) {
            closing_ = true;
            close();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void ReviewScreen::closeEvent(QCloseEvent* event)
{
    // Not from the title bar: the exit button and Esc are the ways out.
    if (event->spontaneous() && !closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    // The tables are released as soon as the window closes; the deletion that WA_DeleteOnClose
    // asks for comes later.
    letGo();
    QDialog::closeEvent(event);
}

// Returns at once, as the dialog is not modal. Nobody keeps the pointer: closing the window
// deletes it.
void openReviewScreen(AppContext& ctx)
{
    auto* screen = new ReviewScreen(ctx, QApplication::activeWindow());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
}

}  // namespace status
