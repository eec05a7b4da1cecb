#pragma once
// The order sheets of the sales database: the public-sector orders K18A and the
// private-sector orders K17A, their insert programs SQL\관수주문서 and SQL\민수주문서,
// and the order numbers (class character, yymmdd, serial of the day).
#include "context/AppContext.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace sql { class Connection; }
namespace tables { class Cursor; }

namespace reports {

enum class OrderBook { Public, Private };  // K18A, K17A

struct OrderColumn {
    QString name;
    char kind;     // 'C' text, 'N' number, 'D' date
    int decimals;  // numbers: places sent
};

// The columns in the order the insert names them (27 and 31).
const QList<OrderColumn>& orderColumns(OrderBook book);
QString orderTable(OrderBook book);         // K18A, K17A
QString orderNumberColumn(OrderBook book);  // D18_ORDER, D17_ORDER
// The columns a new row takes the day of entry in.
QStringList orderDateColumns(OrderBook book);
// The columns a stored row is found by when it is changed or deleted.
QStringList orderKey(OrderBook book);

// SQL\관수주문서, SQL\민수주문서: inserts the current record of `row` as one order,
// every column a bound value (text as it stands without the blanks that pad its
// field, numbers with the column's decimals, dates as the day). A column the record
// lacks goes as empty, 0 or no date. 1 or negative (c.lastError() says why).
int insertOrder(sql::Connection& c, OrderBook book, const tables::Cursor& row);

// The date part of a number: yymmdd.
QString orderDatePart(const QDate& day);
// The serial of a number: positions 8-10 as a number, 0 when they are not digits.
int orderSerial(const QString& number);

inline constexpr int kLastSerial = 999;
// How many numbers a store may find taken by another station before it gives up.
inline constexpr int kNumberTries = 5;

// The day's numbers of one series are read, the next is handed to `store`, which
// writes the row under it (1 on success), all in one write transaction. Class '2' is
// the public series of the day (K18A by D18_FSTDAY and the K17A numbers that begin
// with '2', by DATE); every other class character the day's K17A series (by DATE). A
// number another station stored meanwhile (a unique-key clash) is followed by the next
// one. A day whose highest serial is 999 is refused and nothing is stored.
struct TakenNumber {
    QString number;  // empty when nothing was stored
    QString error;   // for the operator
    bool ok() const { return error.isEmpty(); }
};
TakenNumber takeOrderNumber(sql::Connection& c, QChar classChar, const QDate& day,
                            const std::function<int(const QString& number)>& store);

// The number the series would give now, stored nowhere: its highest serial of the
// day plus one. Empty with `error` when the read failed or the day is full.
QString nextOrderNumber(sql::Connection& c, QChar classChar, const QDate& day, QString* error);

// The shared routine make_docu (class as text or number, date): classes 6 and 7 give
// the public series of the date, every other class '1', the date and the next serial
// of the day's sales lines (tovr310.ORDER_NO by d31_date). It stores nothing. Empty
// when the day is full or the read failed (the operator is told).
QString make_docu(AppContext& ctx, const QString& cls, const QDate& day);

// SQL\관수주문서, SQL\민수주문서 and make_docu by name.
void registerOrderPrograms(ProgramRegistry& programs);

}  // namespace reports
