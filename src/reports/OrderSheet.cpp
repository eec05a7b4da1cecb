/*
 * Keeps the order lists of two books, public and private, each as a buffered cursor in its own
 * work area. readOrderView opens the view there and buildOrderList narrows it to one client;
 * searches move the position, while picks and deletions change the buffer. storeOrderChanges
 * writes the buffer to the database, and adding or deleting an order runs it as part of the job. A
 * re-read replaces the cursor, so functions fetch it through orderView and do not use an older
 * pointer afterwards. chooseOrder finally copies the current row into the boxes of the form that
 * asked for it.
 */
#include "reports/OrderSheet.h"

#include "context/RegistryKeys.h"
#include "masterdata/PickProtocol.h"
#include "platform/sql/BufferedCommit.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/LocalData.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

// Work areas of the lists that picks and the hand-over read; the order views have their own areas,
// given in orderSheet.
constexpr int kClientArea = 7, kSiteArea = 8, kProductArea = 6, kPlanArea = 10;

// The view the screen reads: the public screen's start-up view 관수 until its first
// new order, then 관수주문서; the private screen's 민수주문서.
const shell::ViewDef& viewOf(AppContext& ctx, OrderBook book)
{
    const shell::ViewDef* v = nullptr;
    if (book == OrderBook::Private) v = shell::viewNamed(QStringLiteral("민수주문서"));
    else if (ctx.state.k18aOrderView) v = shell::viewNamed(QStringLiteral("관수주문서"));
    else v = shell::viewNamed(QStringLiteral("관수"));
    if (!v) throw tables::Error(QStringLiteral("주문서 보기가 정의되어 있지 않습니다."));
    return *v;
}

// One past the last row number, so a search for nothing leaves no row current.
void noPosition(tables::Cursor& c) { c.go(c.recordCount() + 1); }

// A column the cursor lacks reads as empty text, so filters, sort keys and searches work on views
// with differing columns.
QString trimmedField(const tables::Cursor& r, const QString& field)
{
    const int f = r.fieldIndex(field);
    return f < 0 ? QString() : r.value(f).toString().trimmed();
}

// The width the order key gives each name, so that a longer site name never sorts
// by the product name that follows it.
constexpr int kKeyWidth = 254;

}  // namespace

// Both sheets are built on first use and live until the program ends, so callers may keep the
// reference. Their areas differ, 20 and 19, so one book's list does not displace the other's.
const OrderSheetSpec& orderSheet(OrderBook book)
{
    static const OrderSheetSpec publicSheet{OrderBook::Public,        QStringLiteral("관수주문서"),
                                            QStringLiteral("관수주문서 현황"), 20,
                                            QStringLiteral("MADBF\\TMP_관수주문서"), QStringLiteral("D11_CNAME"),
                                            keys::publicOrders,       keys::publicOrderInsert};
    static const OrderSheetSpec privateSheet{OrderBook::Private,       QStringLiteral("민수주문서"),
                                             QStringLiteral("민수주문서 현황"), 19,
                                             QStringLiteral("MADBF\\TMP_민수주문서"), QStringLiteral("D16_CNAME"),
                                             keys::privateOrders,      keys::privateOrderInsert};
    return book == OrderBook::Public ? publicSheet : privateSheet;
}

// The area comes from the view definition here but from orderSheet in orderView, so the two must
// agree for each view viewOf can return. The cast turns an empty area, or one holding another kind
// of cursor, into an error.
sql::BufferedCursor& readOrderView(AppContext& ctx, OrderBook book)
{
    const shell::ViewDef& v = viewOf(ctx, book);
    shell::openEditableView(ctx, v);
    auto* view = dynamic_cast<sql::BufferedCursor*>(ctx.data().area(v.area));
    if (!view) throw tables::Error(QStringLiteral("%1 보기를 열 수 없습니다.").arg(v.view));
    return *view;
}

// Opens nothing: the result is nullptr until readOrderView has filled the area.
sql::BufferedCursor* orderView(AppContext& ctx, OrderBook book)
{
    return dynamic_cast<sql::BufferedCursor*>(ctx.data().area(orderSheet(book).area));
}

// Empty when the client list is not open, stands past its end or has no code column.
// buildOrderList then shows just the rows whose client code is empty.
QString currentClientCode(AppContext& ctx)
{
    tables::Cursor* clients = ctx.data().area(kClientArea);
    if (!clients || clients->eof() || clients->fieldIndex(u"d11_code") < 0) return {};
    return clients->trimmed(u"d11_code");
}

void buildOrderList(tables::Cursor& view, const QString& clientCode)
{
    const QString code = clientCode.trimmed();
    // The filter outlives this call, so it holds its own copy of the code.
    view.setFilter([code](const tables::Cursor& r) { return trimmedField(r, QStringLiteral("D11_CODE")) == code; });
    view.setOrder([](const tables::Cursor& r) {
        // Without the padding, site "A" with product "Z" gives "AZ" and sorts after site "AB" with
        // product "C", "ABC". Padded, "A" is followed by blanks and comes first.
        return trimmedField(r, QStringLiteral("D16_CNAME")).leftJustified(kKeyWidth) + trimmedField(r, QStringLiteral("D14_NAME"));
    });
    view.goTop();
}

void clearOrderList(tables::Cursor& view)
{
    view.setOrder({});
    view.clearFilter();
}

// Matches the code anywhere in the text, so "12" also finds "0123". Empty text is handled first
// because every string contains it, and the first row would be taken for a match.
bool positionOnClient(tables::Cursor& list, const QString& lookCode)
{
    const QString look = lookCode.trimmed();
    if (look.isEmpty()) {
        noPosition(list);
        return false;
    }
    return list.locate([&](const tables::Cursor& r) { return trimmedField(r, QStringLiteral("D11_CODE")).contains(look); });
}

// An empty result means the text is accepted, which includes empty text. Length is checked before
// the characters, so "12345ab" gets the message about six digits.
QString numberSearchRefusal(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.size() > 6) return QStringLiteral("찾는번호는 숫자 여섯 자리까지 입력 하십시오.");
    // Compared with 0 to 9 directly, because QChar::isDigit also accepts the digits of other
    // scripts.
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return QStringLiteral("찾는번호는 숫자로만 입력 하십시오.");
    return {};
}

// Matches from the start of the code: "12" finds "1203" but not "0123". Unlike the other searches,
// empty text goes to the first row and succeeds if there is one.
bool searchByNumber(tables::Cursor& list, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        list.goTop();
        return !list.eof();
    }
    return list.locate([&](const tables::Cursor& r) { return trimmedField(r, QStringLiteral("D11_CODE")).startsWith(t); });
}

// An unknown field reads as empty and so never matches, which ends as not found rather than as an
// error.
bool searchByText(tables::Cursor& list, const QString& field, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) {
        noPosition(list);
        return false;
    }
    return list.locate([&](const tables::Cursor& r) { return trimmedField(r, field).contains(t); });
}

// Empty when there is nothing to report; otherwise the error comes first, then the conflicts one
// to a line.
QString OrderStore::message() const
{
    QStringList parts;
    if (!error.isEmpty()) parts << error;
    if (!conflicts.isEmpty())
        parts << QStringLiteral("다른 곳에서 먼저 수정된 자료는 저장하지 않았습니다.") + u'\n' + conflicts.join(u'\n');
    return parts.join(QStringLiteral("\n\n"));
}

// A view that is not open counts as nothing to store. Failures arrive as text in error, while
// conflicts are a separate result of a commit that did not throw, so callers must look at both.
OrderStore storeOrderChanges(AppContext& ctx, OrderBook book)
{
    OrderStore out;
    sql::BufferedCursor* view = orderView(ctx, book);
    if (!view) return out;
    // Nothing typed, picked or deleted: no write transaction at all.
    bool any = false;
    for (int r = 1; r <= view->recordCount() && !any; ++r) any = view->changed(r);
    if (!any) return out;
    try {
        const sql::BufferCommit r =
            sql::commitBuffered(ctx.sql(), ctx.state.nhnd, orderTable(book), orderKey(book), *view, false);
        out.conflicts = r.conflicts;
    } catch (const tables::Error& e) {
        out.error = e.message();
    }
    return out;
}

// Stores pending edits, inserts a one-row scratch table under a new number, then reads the view
// again. Check number as well as error: both are set when the order was stored but the list could
// not be read back.
NewOrder addOrder(AppContext& ctx, OrderBook book)
{
    NewOrder out;
    const OrderSheetSpec& sheet = orderSheet(book);
    sql::BufferedCursor* view = orderView(ctx, book);
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    if (!view || !c) {
        out.error = QStringLiteral("영업 데이터베이스의 주문서를 열 수 없습니다.");
        return out;
    }
    // What was typed or picked goes first: the view is read again below.
    out.before = storeOrderChanges(ctx, book);
    // Only an error stops here. Conflicts travel back in before while the new order goes ahead.
    if (!out.before.error.isEmpty()) return out;

    // The class: 2 on the public screen; on the private one the first character of the
    // last row's client code, '1' for an empty list or an empty code.
    QChar classChar = u'2';
    view->goBottom();
    if (book == OrderBook::Private) {
        // The last row is that of the list as filtered and sorted now: a client code "2105" there
        // gives class '2'.
        const QString code = view->eof() ? QString() : trimmedField(*view, QStringLiteral("D11_CODE"));
        classChar = code.isEmpty() ? QChar(u'1') : code.at(0);
    }
    const QDate today = ctx.clock().today();
    const QString number = orderNumberColumn(book);
    const int keepArea = ctx.data().currentArea();
    try {
        const QString file = ctx.folder.resolve(sheet.scratch + QStringLiteral(".DBF"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The scratch file may still be open from an earlier run, so its area is let go before the
        // file is written again.
        ctx.data().close(kScratchArea);
        tables::copyStructure(*view, file);
        tables::Table& row = ctx.data().openTable(kScratchArea, QFileInfo(file).completeBaseName(), file, tables::OpenMode::Exclusive);
        row.zap();
        row.appendBlank();
        // The scratch row has the view's structure, so date columns that the view lacks are passed
        // over.
        for (const QString& d : orderDateColumns(book))
            if (row.fieldIndex(d) >= 0) row.replace(d, today);
        for (const char* f : {"법인코드", "공장코드"})
            if (row.fieldIndex(QString::fromUtf8(f)) >= 0) row.replace(QString::fromUtf8(f), QStringLiteral("001"));
        ctx.data().select(kScratchArea);
        // The number goes into the row right before each insert, so the row stored carries the
        // number being tried.
        const TakenNumber taken = takeOrderNumber(*c, classChar, today, [&](const QString& n) {
            row.replace(number, n);
            return insertOrder(*c, book, row);
        });
        ctx.data().close(kScratchArea);
        if (!taken.ok()) {
            out.error = taken.error;
            ctx.data().select(keepArea);
            view->goTop();
            return out;
        }
        out.number = taken.number;
    } catch (const tables::Error& e) {
        ctx.data().close(kScratchArea);
        ctx.data().select(keepArea);
        out.error = e.message();
        return out;
    }
    // The view of the new order in the screen's area, read afresh.
    if (book == OrderBook::Public) ctx.state.k18aOrderView = true;
    try {
        // k18aOrderView must be set by now, since viewOf uses it to choose the public view.
        sql::BufferedCursor& fresh = readOrderView(ctx, book);
        buildOrderList(fresh, currentClientCode(ctx));
    } catch (const tables::Error& e) {
        out.error = QStringLiteral("주문번호 %1 은(는) 저장했으나 주문서를 다시 읽지 못했습니다: %2").arg(out.number, e.message());
    }
    ctx.data().select(sheet.area);
    return out;
}

// False means there was no row to delete. A failed store still returns true, with the reason in
// outcome, which must not be null.
bool deleteCurrentOrder(AppContext& ctx, OrderBook book, OrderStore* outcome)
{
    *outcome = {};
    sql::BufferedCursor* view = orderView(ctx, book);
    if (!view || view->eof()) return false;
    const int recno = view->recno();
    // Finds the row to stand on afterwards, in list order: with rows 5, 9, 3 and 9 current, before
    // is 5. On the first row it is 0 and the list goes to its top. The position must return to
    // recno before the delete.
    view->skip(-1);
    const int before = view->bof() || view->eof() ? 0 : view->recno();
    view->go(recno);
    view->deleteRecord();
    if (before > 0) view->go(before);
    else view->goTop();
    *outcome = storeOrderChanges(ctx, book);
    if (!outcome->error.isEmpty()) {
        // Nothing was stored: the row is shown again.
        const int at = view->recno();
        view->go(recno);
        view->recall();
        view->go(at);
        return true;
    }
    if (!outcome->conflicts.isEmpty()) {
        // Rows another station changed, or a key that several rows share, stay as stored;
        // the list shows them as the server holds them.
        try {
            sql::BufferedCursor& fresh = readOrderView(ctx, book);
            buildOrderList(fresh, currentClientCode(ctx));
        } catch (const tables::Error& e) {
            outcome->error = e.message();
        }
    }
    return true;
}

// Lets the user pick a client, site or product and copies its code and name into the current order
// row. The dialog opens even when no row is current, but then nothing is copied. The change stays
// in the buffer until storeOrderChanges runs.
bool pickIntoOrder(AppContext& ctx, OrderBook book, OrderPick pick, const QString& cellText)
{
    sql::BufferedCursor* view = orderView(ctx, book);
    if (!view) return false;
    const int recno = view->eof() ? 0 : view->recno();
    ctx.state.look_code = cellText;
    const QString key = pick == OrderPick::Client ? keys::clientDialog : pick == OrderPick::Site ? keys::siteDialog : keys::mixPicker;
    // Set just around the call, so that dialogs opened later in other ways are not held to
    // selecting.
    ctx.dialogs.selectOnly = true;
    const bool opened = ctx.screens.open(key, ctx);
    ctx.dialogs.selectOnly = false;
    if (!opened || recno == 0) return false;
    const int area = pick == OrderPick::Client ? kClientArea : pick == OrderPick::Site ? kSiteArea : kProductArea;
    tables::Cursor* source = ctx.data().area(area);
    if (!source || source->eof()) return false;
    const char* const pairs[3][4] = {{"d11_code", "d11_cname", "D11_CODE", "D11_CNAME"},
                                     {"d16_code", "d16_cname", "D16_CODE", "D16_CNAME"},
                                     {"d14_code", "d14_name", "D14_CODE", "D14_NAME"}};
    // The pick's value is the index, so the rows of pairs must stand in the order of OrderPick's
    // values.
    const auto& p = pairs[int(pick)];
    const QString code = trimmedField(*source, QString::fromLatin1(p[0]));
    const QString name = trimmedField(*source, QString::fromLatin1(p[1]));
    // orderView again: a pick list may have read other areas afresh, never this one.
    view = orderView(ctx, book);
    if (!view) return false;
    // Returns to the row remembered before the dialog, in case the position moved meanwhile.
    view->go(recno);
    view->replace(QString::fromLatin1(p[2]), code);
    view->replace(QString::fromLatin1(p[3]), name);
    return true;
}

// "#order" is not a column: chooseOrder swaps it for the number column of the book in hand.
const QList<HandOverBox>& handOverBoxes()
{
    static const QList<HandOverBox> boxes{
        {QStringLiteral("TEXT18"), QStringLiteral("D11_CODE")}, {QStringLiteral("TEXT19"), QStringLiteral("D11_CNAME")},
        {QStringLiteral("TEXT20"), QStringLiteral("D16_CODE")}, {QStringLiteral("TEXT21"), QStringLiteral("D16_CNAME")},
        {QStringLiteral("TEXT24"), QStringLiteral("D14_CODE")}, {QStringLiteral("TEXT25"), QStringLiteral("D14_NAME")},
        {QStringLiteral("TEXT39"), QStringLiteral("#order")},
    };
    return boxes;
}

// Only head 5 hands an order over and returns true. Head 10 is just reset to 0, and other values
// leave head as it was; isediting is cleared on every path.
bool chooseOrder(AppContext& ctx, OrderBook book)
{
    ProgramState& s = ctx.state;
    if (s.head == 10) {
        s.isediting = false;
        s.head = 0;
        return false;
    }
    sql::BufferedCursor* view = orderView(ctx, book);
    if (!view || view->eof()) {
        ctx.prompter().tell(QString(), QStringLiteral("데이타가 없습니다!!!"));
        s.isediting = false;
        return false;
    }
    // Read before the plan area is selected or a box written; values[i] belongs to box i, so both
    // loops must follow the same list.
    QStringList values;
    for (const HandOverBox& b : handOverBoxes())
        values << trimmedField(*view, b.column == u"#order" ? orderNumberColumn(book) : b.column);
    bool handed = false;
    if (s.head == 5) {
        if (tables::Cursor* plans = ctx.data().area(kPlanArea)) {
            ctx.data().select(kPlanArea);
            if (book == OrderBook::Private) plans->goBottom();
        }
        QObject* form = s.form_chk.data();
        for (int i = 0; i < handOverBoxes().size(); ++i)
            masterdata::writeControl(form, QStringLiteral("yej_input1.") + handOverBoxes()[i].box, values[i]);
        s.head = 0;
        handed = true;
    }
    s.isediting = false;
    return handed;
}

}  // namespace reports
