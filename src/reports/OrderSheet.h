#pragma once
// The work of the twin order-sheet screens 관수주문서 (K18A, area 20) and 민수주문서
// (K17A, area 19): the order view held as a buffered cursor in its work area, the list
// of one client's orders, the searches, a new order, deletion, picks into a row and
// the hand-over of the chosen order to the plan-entry panel.
#include "context/AppContext.h"
#include "reports/OrderStorage.h"

#include <QString>
#include <QStringList>

namespace sql { class BufferedCursor; }
namespace tables { class Cursor; }

namespace reports {

struct OrderSheetSpec {
    OrderBook book;
    QString form;         // the form's name
    QString heading;
    int area;
    QString scratch;      // the one-row table a new order is made in
    QString searchField;  // what the box under "찾는현장?" looks in
    QString screenKey;
    QString insertKey;
};
const OrderSheetSpec& orderSheet(OrderBook book);

inline constexpr int kScratchArea = 99;

// Reads the screen's order view afresh into its area: 관수 (관수주문서 after the
// first new order) or 민수주문서. Throws tables::Error with the database's message.
sql::BufferedCursor& readOrderView(AppContext& ctx, OrderBook book);
// The view in the screen's area, or nullptr when the area holds no buffered view.
sql::BufferedCursor* orderView(AppContext& ctx, OrderBook book);

// The client code current in im_ger (area 7), empty when there is none.
QString currentClientCode(AppContext& ctx);
// Narrows the view to the rows of `clientCode` (trimmed codes equal), ordered by site
// name and product name, and puts the pointer on the top row.
void buildOrderList(tables::Cursor& view, const QString& clientCode);
// Takes the narrowing and the order away again (the view's other readers see every row).
void clearOrderList(tables::Cursor& view);

// From the top, the first row whose client code contains `lookCode` (trimmed); with
// an empty text, or when none does, no row is current (EOF).
bool positionOnClient(tables::Cursor& list, const QString& lookCode);
// The box under "찾는번호?" takes up to six digits: a message for anything else.
QString numberSearchRefusal(const QString& typed);
// From the top, the first row whose client code begins with the digits (empty: the
// top row); none: no row is current.
bool searchByNumber(tables::Cursor& list, const QString& typed);
// From the top, the first row whose `field` contains the text (trimmed); an empty
// text, or none: no row is current.
bool searchByText(tables::Cursor& list, const QString& field, const QString& typed);

// What storing the view's changes did, for the operator.
struct OrderStore {
    QString error;            // nothing was stored
    QStringList conflicts;    // rows changed elsewhere (or one key of several rows): not stored
    bool ok() const { return error.isEmpty() && conflicts.isEmpty(); }
    // The message for the operator, empty when all went well.
    QString message() const;
};
// Sends every pending change of the view (typed, picked, deleted) to the server.
OrderStore storeOrderChanges(AppContext& ctx, OrderBook book);

struct NewOrder {
    QString number;  // the number stored; empty when nothing was
    OrderStore before;  // the pending changes stored first
    QString error;
};
// "신규 데이타 입력": stores what is pending, numbers and stores a new order made in
// the scratch table (the day's date in its date columns, entity and plant '001'),
// then reopens the view (the public screen's as 관수주문서 from now on), reads it
// afresh and builds the list again with the top row current.
NewOrder addOrder(AppContext& ctx, OrderBook book);

// "데이타 삭제" after the operator's Yes: deletes the current row, makes the row before
// it current and sends the view's changes. A refused deletion (changed elsewhere, or a
// key of several rows) leaves the rows as stored; false when no row was current.
bool deleteCurrentOrder(AppContext& ctx, OrderBook book, OrderStore* outcome);

enum class OrderPick { Client, Site, Product };
// The pick from a cell: LOOK_CODE takes the cell's text, the pick list opens in the
// select-only mode (it writes nothing, HEAD stays) and its choice (the current row
// of im_ger, im_hyun or im_baehap) goes into the current row of the view.
bool pickIntoOrder(AppContext& ctx, OrderBook book, OrderPick pick, const QString& cellText);

// The exit step. With HEAD 10 it only closes; with no row current it says so; with
// HEAD 5 the row's client, site, product and number go into the boxes of yej_input1
// on form_chk and area 10 becomes current (the private screen moves it to its last
// plan). False when nothing was handed on.
bool chooseOrder(AppContext& ctx, OrderBook book);

// The boxes of yej_input1 that a chosen order fills, with the columns they take.
struct HandOverBox {
    QString box;
    QString column;  // "#order": the order number
};
const QList<HandOverBox>& handOverBoxes();

}  // namespace reports
