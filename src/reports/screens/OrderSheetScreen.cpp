/*
 * Runs the modal order screen of either book: a grid over the book's buffered view, with searches,
 * picks, new orders and deletion. The grid's model only points at a cursor that lives in the work
 * area, so steps that read the view again detach it first and redraw() attaches whatever the area
 * holds afterwards. ctx.state.now_recno1 is kept in step with the current row. openOrderSheet sets
 * the order of calls: construct, load(), run modally, finish(). The exit button and Escape both go
 * through leave(), which stores the edits and hands the chosen order on before finish() releases
 * the view and enables the calling form.
 */
#include "reports/screens/OrderSheetScreen.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/tables/DataSession.h"
#include "platform/ui/CursorTableModel.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/StyledGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// Grid1's columns (1-based in the screen's terms).
enum Column { ColClientCode = 1, ColClientName, ColSiteCode, ColSiteName, ColProductCode, ColProductName, ColStaff, ColNumber };

const QColor kCurrentRow(240, 208, 48);
const QColor kOtherRow(40, 148, 255);

// Hangul input in the client-name column, Latin letters in the others.
class InputDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->setAttribute(Qt::WA_InputMethodEnabled, true);
            // The + 1 turns the model's column, counted from 0, into the values of Column. The
            // Latin hint is a preference only, so Hangul can still be typed in the other columns.
            editor->setInputMethodHints(index.column() + 1 == ColClientName ? Qt::ImhNone : Qt::ImhPreferLatin);
        }
        return editor;
    }
};

// The object name is what control() finds a widget by.
QLabel* labelNamed(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// Builds the widgets around an empty model and reads no data. That is left to load(), which can
// fail and report it.
OrderSheetScreen::OrderSheetScreen(AppContext& ctx, OrderBook book, QWidget* parent)
    : QDialog(parent), ctx_(ctx), book_(book)
{
    const OrderSheetSpec& sheet = orderSheet(book);
    setObjectName(sheet.form);
    setWindowTitle(QStringLiteral("거래처관리"));
    setModal(true);
    // The title bar stays but the close box goes, because closing has to pass through leave(),
    // where the edits are stored.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint &
                   ~Qt::WindowContextHelpButtonHint);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = labelNamed(QStringLiteral("Label1"), sheet.heading, this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    heading->setFont(big);
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(labelNamed(QStringLiteral("Label2"), QStringLiteral("찾는번호?"), this));
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // The same six places that numberSearchRefusal allows.
    text1_->setMaxLength(6);
    text1_->setFixedWidth(80);
    text1_->setToolTip(QStringLiteral("찾는번호의 일부 또는 전부를 입력 하십시오!!!"));
    top->addWidget(text1_);
    top->addWidget(labelNamed(QStringLiteral("Label3"), QStringLiteral("찾는현장?"), this));
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFixedWidth(160);
    text2_->setToolTip(QStringLiteral("찾는거래처명의 일부 또는 전부를 입력 하십시오!!!"));
    text2_->setAttribute(Qt::WA_InputMethodEnabled, true);
    top->addWidget(text2_);
    command1_ = new QPushButton(this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    command1_->setIconSize(QSize(32, 32));
    command1_->setToolTip(QStringLiteral("거래처 관리 나가기"));
    // Push buttons in a QDialog are auto-default, so Enter in a box could click one of them. Enter
    // has its own meanings here, given in eventFilter.
    command1_->setAutoDefault(false);
    top->addWidget(command1_);
    root->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    const QString number = orderNumberColumn(book);
    auto text = ui::Mask::text(ui::Mask::Trim::Both);
    // The order must match the Column values, since pickCell and the Enter handling choose by
    // column position.
    QList<ui::GridColumn> columns{
        {QStringLiteral("코 드"), QStringLiteral("D11_CODE"), 70, text, false},
        {QStringLiteral("거 래 처 명"), QStringLiteral("D11_CNAME"), 190, text, true},
        {QStringLiteral("코드"), QStringLiteral("D16_CODE"), 50, text, true},
        {QStringLiteral("현 장 명"), QStringLiteral("D16_CNAME"), 210, text, true},
        {QStringLiteral("코드"), QStringLiteral("D14_CODE"), 60, text, true},
        {QStringLiteral("규 격 명"), QStringLiteral("D14_NAME"), 170, text, true},
        {QStringLiteral("담당자"), QStringLiteral("D15_NAME"), 80, text, true},
        {QStringLiteral("주문번호"), number, 100, text, false},
    };
    model_ = new ui::CursorTableModel(nullptr, columns, grid_);
    model_->setColourRule([](const tables::Cursor& record, int recno, int) {
        // The current row is recognised by comparing record numbers while painting, so a move of
        // the cursor shows only after a repaint.
        return ui::CellColours{recno == record.recno() ? kCurrentRow : kOtherRow, QColor()};
    });
    grid_->setModel(model_);
    ui::bindGrid(grid_, model_);
    styleGrid(grid_, ctx.ribbonStyle);
    grid_->setItemDelegate(new InputDelegate(grid_));
    // The current row shows in gold through the colour rule, not as a selection.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // Double click is left out of the edit triggers because it opens a pick list.
    grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setSectionsClickable(false);
    root->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* note = labelNamed(QStringLiteral("Label4"),
                            QStringLiteral("※ 주문서에 등록되어 있으나, 표시되지 않는 경우에는     \"단가 사용기한\" 일자를 확인 하시기 바랍니다."),
                            this);
    note->setWordWrap(true);
    bottom->addWidget(note, 1);
    command2_ = new QPushButton(QStringLiteral("데이타 삭제"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setAutoDefault(false);
    command3_ = new QPushButton(QStringLiteral("신규 데이타 입력"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setAutoDefault(false);
    bottom->addWidget(command2_);
    bottom->addWidget(command3_);
    root->addLayout(bottom);
    resize(1010, 560);

    connect(command1_, &QPushButton::clicked, this, &OrderSheetScreen::leave);
    connect(command2_, &QPushButton::clicked, this, &OrderSheetScreen::deleteOrder);
    connect(command3_, &QPushButton::clicked, this, &OrderSheetScreen::newOrder);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) pickCell(index.column() + 1);
    });
    // Two rows change colour on a move, the one left and the one reached, so the whole grid is
    // painted again.
    connect(model_, &ui::CursorTableModel::currentRecordChanged, this, [this](int recno) {
        ctx_.state.now_recno1 = recno;
        model_->repaint();
    });
    text1_->installEventFilter(this);
    text2_->installEventFilter(this);
    grid_->installEventFilter(this);
    ui::fitToScreen(this);
}

bool OrderSheetScreen::load()
{
    try {
        // The order of these steps matters. buildOrderList puts the pointer on the top row, so
        // positionOnClient must come after it, and the model gets the cursor last and thus meets a
        // finished list.
        sql::BufferedCursor& view = readOrderView(ctx_, book_);
        buildOrderList(view, currentClientCode(ctx_));
        positionOnClient(view, ctx_.state.look_code);
        model_->setCursor(&view);
    } catch (const tables::Error& e) {
        tell(e.message(), QStringLiteral("주문서"));
        // Keeps openOrderSheet from running the dialog; its finish() still enables the calling
        // form.
        return false;
    }
    redraw();
    grid_->setFocus();
    return true;
}

QWidget* OrderSheetScreen::control(const QString& name) const
{
    // The screen answers to its own name too, and names are compared without regard to case. The
    // const_cast is needed because a const method returns the screen as a changeable widget.
    if (objectName().compare(name, Qt::CaseInsensitive) == 0) return const_cast<OrderSheetScreen*>(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

void OrderSheetScreen::tell(const QString& text, const QString& title) { ctx_.prompter().tell(title, text, prompt::Icon::Stop); }

// Needed after each step that moves the pointer, changes rows or reads the view again, since those
// work on the cursor behind the model's back.
void OrderSheetScreen::redraw()
{
    sql::BufferedCursor* view = orderView(ctx_, book_);
    // A view read again may be another object, or the area may hold none. A different pointer is
    // attached; the same one only has its rows reset.
    if (model_->cursor() != view) model_->setCursor(view);
    else model_->reset();
    // 0 means that no row is current, either without a view or at EOF.
    ctx_.state.now_recno1 = view && !view->eof() ? view->recno() : 0;
    model_->followCursor();
    model_->repaint();
}

void OrderSheetScreen::leave()
{
    // A second call, after the screen has been left, must not store or hand over again.
    if (left_) return;
    // What was typed or picked is stored on leaving.
    const OrderStore stored = storeOrderChanges(ctx_, book_);
    // An error keeps the screen open unless the operator agrees to lose the edits. Conflicts are
    // only reported, and the exit goes on.
    if (!stored.error.isEmpty()) {
        if (!ctx_.prompter().confirm(QStringLiteral("저장 실패"),
                                     stored.error + QStringLiteral("\n\n고친 자료를 저장하지 않고 나가시겠습니까?"),
                                     prompt::Icon::Stop))
            return;
    } else if (!stored.conflicts.isEmpty()) {
        tell(stored.message(), QStringLiteral("저장"));
    }
    // Must run before finish(), while the list is still narrowed and its current row is the chosen
    // one. The result is not looked at: the screen closes even when nothing was handed on.
    chooseOrder(ctx_, book_);
    finish();
    accept();
}

void OrderSheetScreen::finish()
{
    // leave() and openOrderSheet both call this, and the flag makes the second call do nothing.
    if (left_) return;
    left_ = true;
    // Detached before the narrowing is taken away, so the grid does not try to show the list while
    // it changes.
    model_->setCursor(nullptr);
    if (sql::BufferedCursor* view = orderView(ctx_, book_)) clearOrderList(*view);
    // The cast gives null when form_chk is empty or is no widget, and then nothing is enabled.
    if (auto* caller = qobject_cast<QWidget*>(ctx_.state.form_chk.data())) caller->setEnabled(true);
}

void OrderSheetScreen::newOrder()
{
    model_->setCursor(nullptr);  // the view is read again
    const NewOrder made = addOrder(ctx_, book_);
    redraw();
    QStringList problems;
    // The changes stored first and the new order each have an outcome of their own, so both texts
    // may be needed and are shown in one message.
    if (!made.before.ok()) problems << made.before.message();
    if (!made.error.isEmpty()) problems << made.error;
    if (!problems.isEmpty()) tell(problems.join(QStringLiteral("\n\n")), QStringLiteral("신규 데이타 입력"));
    grid_->setFocus();
}

void OrderSheetScreen::deleteOrder()
{
    if (!ctx_.prompter().confirm(QStringLiteral("삭제"), QStringLiteral("자료를 지움니까?"), prompt::Icon::Stop)) return;
    model_->setCursor(nullptr);  // a refused deletion reads the view again
    OrderStore outcome;
    deleteCurrentOrder(ctx_, book_, &outcome);
    // The model was detached above, so this is needed after a refused deletion as well; without it
    // the grid would stay empty.
    redraw();
    if (!outcome.ok()) tell(outcome.message(), QStringLiteral("삭제"));
}

void OrderSheetScreen::pickCell(int column)
{
    OrderPick pick;
    switch (column) {
    case ColClientName: pick = OrderPick::Client; break;
    case ColSiteCode:
    case ColSiteName: pick = OrderPick::Site; break;
    case ColProductCode:
    case ColProductName: pick = OrderPick::Product; break;
    // Client code, staff and order number have no pick list.
    default: return;
    }
    const int row = model_->cursorRow();
    // The text is taken from the cursor's row, because that is the row pickIntoOrder fills. With
    // no current row it is empty; column - 1 goes back to the model's count from 0.
    const QString cell = row < 0 ? QString() : model_->index(row, column - 1).data().toString();
    pickIntoOrder(ctx_, book_, pick, cell);
    redraw();
}

void OrderSheetScreen::searchNumber()
{
    const QString typed = text1_->text();
    const QString refusal = numberSearchRefusal(typed);
    if (!refusal.isEmpty()) {
        // Puts back the last accepted text: after a search for 12, a refused 1a turns into 12
        // again. lastNumber_ changes only once a text has been accepted.
        text1_->setText(lastNumber_);
        tell(refusal, QStringLiteral("찾는번호"));
        return;
    }
    lastNumber_ = typed;
    if (sql::BufferedCursor* view = orderView(ctx_, book_)) searchByNumber(*view, typed);
    redraw();
    grid_->setFocus();
}

void OrderSheetScreen::searchText()
{
    // The field depends on the book and comes from its OrderSheetSpec. Unlike the number box, this
    // one searches on Enter alone, not when it loses the focus.
    if (sql::BufferedCursor* view = orderView(ctx_, book_)) searchByText(*view, orderSheet(book_).searchField, text2_->text());
    redraw();
    grid_->setFocus();
}

// Escape ends up here. QDialog's own reject would close the screen without storing, while leave()
// may also keep it open.
void OrderSheetScreen::reject() { leave(); }

void OrderSheetScreen::closeEvent(QCloseEvent* e)
{
    // No close box: the screen closes through its exit step only.
    if (left_) e->accept();
    else e->ignore();
}

bool OrderSheetScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever takes the focus from the box starts the search, Tab or another control included, so
    // the current row can move before that control acts. searchNumber itself shifts the focus and
    // may open a message, which can raise FocusOut again; searching_ stops it from nesting.
    if (watched == text1_ && event->type() == QEvent::FocusOut && !searching_ && !left_) {
        searching_ = true;
        searchNumber();
        searching_ = false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == text2_ && enter) {
            searchText();
            // Returning true uses the key up, so the dialog does not handle Enter as well.
            return true;
        }
        if (watched == text1_ && enter) {
            grid_->setFocus();  // leaving the box searches
            return true;
        }
        // While a cell is being edited Enter belongs to the editor. Otherwise, on the client or
        // site name, it works as the exit button and hands over the current row. Without a current
        // cell the column comes out as 0 and matches neither.
        if (watched == grid_ && enter && !ctx_.state.isediting) {
            const int column = grid_->currentIndex().column() + 1;
            if (column == ColClientName || column == ColSiteName) {
                command1_->setFocus();
                command1_->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void openOrderSheet(AppContext& ctx, OrderBook book)
{
    OrderSheetScreen screen(ctx, book, qobject_cast<QWidget*>(ctx.state.form_chk.data()));
    if (screen.load()) ctx.runModal(screen, orderSheet(book).screenKey);
    // Covers a failed load and a modal run that ended without leave(); after a normal exit it does
    // nothing.
    screen.finish();
}

void registerOrderSheetScreens(ScreenRegistry& registry)
{
    registry.add(keys::publicOrders, [](AppContext& ctx) { openOrderSheet(ctx, OrderBook::Public); });
    registry.add(keys::privateOrders, [](AppContext& ctx) { openOrderSheet(ctx, OrderBook::Private); });
}

}  // namespace reports
