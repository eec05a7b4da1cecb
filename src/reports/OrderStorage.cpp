/*
 * Numbers the orders of the two books and inserts them, with column lists that are parsed from
 * short text specs and drive the insert. A number is a class character, six date digits and a
 * three-digit serial, and the next one is worked out from the highest serial the database holds
 * for that day. takeOrderNumber reads, numbers and lets the caller write in one transaction,
 * trying again on a unique-key clash; nextOrderNumber and make_docu only compute a number and
 * reserve nothing. The registered insert programs work on the connection in ctx.state.nhnd and on
 * the current work area, so both must be set before they are called.
 */
#include "reports/OrderStorage.h"

#include "common/Decimal.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/sql/WriteTransaction.h"
#include "platform/tables/DataSession.h"

#include <algorithm>

namespace reports {

namespace {

// Each item is a column name, a blank and a type letter with optional places: "D18_QTY N.2" gives
// kind 'N' and 2 decimals, "D11_CODE C" gives 'C' and 0. Both parts must be there, because
// type.at(0) needs a character.
QList<OrderColumn> parseColumns(const char* spec)
{
    QList<OrderColumn> out;
    for (const QString& item : QString::fromUtf8(spec).split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.simplified().split(u' ');
        const QString type = parts.value(1);
        out.append({parts.value(0), char(type.at(0).toLatin1()), type.contains(u'.') ? type.section(u'.', 1).toInt() : 0});
    }
    return out;
}

// Where a number's series is read from.
enum class Series {
    Public,      // K18A of the day and the K17A numbers of the day that begin with '2'
    Private,     // K17A of the day
    SalesLines,  // tovr310 of the day
};

// SalesLines does not come out of this choice; make_docu names that series itself.
Series seriesOf(QChar classChar) { return classChar == u'2' ? Series::Public : Series::Private; }

// The serial part of `column` as a number, 0 when its three places are not digits.
QString serialExpression(const QString& column)
{
    // SUBSTRING counts from 1, so place 8 is the first after the class character and the six date
    // digits: 2240315007 gives 7. The digits are tested before the CAST, which could otherwise
    // fail the whole query on a text like '0A7'.
    const QString c = sql::Dialect::quoteIdentifier(column);
    return QStringLiteral("CASE WHEN SUBSTRING(%1, 8, 1) BETWEEN '0' AND '9' AND SUBSTRING(%1, 9, 1) BETWEEN '0' AND '9' "
                          "AND SUBSTRING(%1, 10, 1) BETWEEN '0' AND '9' THEN CAST(SUBSTRING(%1, 8, 3) AS INTEGER) ELSE 0 END")
        .arg(c);
}

// MAX over no rows is NULL, and COALESCE makes it 0, so a day without orders starts at serial 1.
// `more` goes into the WHERE clause as raw SQL; the day is bound as ?day by highestSerial.
QString highestOf(const sql::Dialect& d, const QString& table, const QString& column, const QString& dayColumn,
                  const QString& more = {})
{
    const auto q = &sql::Dialect::quoteIdentifier;
    return QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2%3 WHERE %4 = ?day%5)")
        .arg(serialExpression(column), q(table), d.rangeHold(), q(dayColumn), more);
}

// One statement that gives the day's highest serial of the series as `high`. Inside a
// write transaction the rows read stay as read until it ends.
QString highestStatement(const sql::Dialect& d, Series s)
{
    switch (s) {
    case Series::Public:
        // Both tables share the public series, so both maxima are needed: 012 in K18A and 015
        // among the '2' numbers of K17A make 016 the next one.
        return QStringLiteral("SELECT %1 AS a, %2 AS b")
            .arg(highestOf(d, QStringLiteral("K18A"), QStringLiteral("D18_ORDER"), QStringLiteral("D18_FSTDAY")),
                 highestOf(d, QStringLiteral("K17A"), QStringLiteral("D17_ORDER"), QStringLiteral("DATE"),
                           QStringLiteral(" AND \"D17_ORDER\" LIKE '2%'")));
    // There is no class filter here, so K17A numbers that begin with '2' push the private series
    // up too. The constant b keeps the two columns that highestSerial reads.
    case Series::Private:
        return QStringLiteral("SELECT %1 AS a, 0 AS b")
            .arg(highestOf(d, QStringLiteral("K17A"), QStringLiteral("D17_ORDER"), QStringLiteral("DATE")));
    case Series::SalesLines:
        return QStringLiteral("SELECT %1 AS a, 0 AS b")
            .arg(highestOf(d, QStringLiteral("tovr310"), QStringLiteral("ORDER_NO"), QStringLiteral("d31_date")));
    }
    return {};
}

// The day's highest serial, or -1 when the read failed (c.lastError() says why).
int highestSerial(sql::Connection& c, Series s, const QDate& day)
{
    std::unique_ptr<tables::MemoryCursor> r;
    if (c.select(highestStatement(c.dialect(), s), QVariantMap{{QStringLiteral("day"), day}}, r) != sql::Done) return -1;
    if (r->eof()) return 0;
    return std::max(r->integer(u"a"), r->integer(u"b"));
}

QString numberOf(QChar classChar, const QDate& day, int serial)
{
    // Pads the serial to three places: class '2', 15 March 2024 and 7 give 2240315007. A serial
    // above 999 would make the number longer, so callers check kLastSerial first.
    return classChar + orderDatePart(day) + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
}

QString fullDay(const QDate& day)
{
    return QStringLiteral("%1 주문번호가 %2번까지 모두 쓰여 더 이상 주문서를 만들 수 없습니다.")
        .arg(day.toString(QStringLiteral("yyyy.MM.dd")))
        .arg(kLastSerial);
}

// The driver's words without the handle's label.
QString reason(const sql::Connection& c)
{
    const QString label = QStringLiteral("[%1] ").arg(c.label());
    return c.lastError().startsWith(label) ? c.lastError().mid(label.size()) : c.lastError();
}

QString readFailed(const sql::Connection& c)
{
    return QStringLiteral("주문번호를 읽을 수 없습니다: %1").arg(reason(c));
}

// Opens no transaction of its own and holds nothing, so two stations asking at the same moment can
// get the same number.
QString nextNumber(sql::Connection& c, Series s, QChar classChar, const QDate& day, QString* error)
{
    if (!day.isValid()) {
        *error = QStringLiteral("주문번호의 날짜가 올바르지 않습니다.");
        return {};
    }
    const int high = highestSerial(c, s, day);
    if (high < 0) {
        *error = readFailed(c);
        return {};
    }
    // The limit is tested on the serial already used: 998 still gives 999, while 999 is refused.
    if (high >= kLastSerial) {
        *error = fullDay(day);
        return {};
    }
    // make_docu judges success by this text being empty, so an old message must not survive a good
    // result.
    error->clear();
    return numberOf(classChar, day, high + 1);
}

}  // namespace

const QList<OrderColumn>& orderColumns(OrderBook book)
{
    // Parsed on first use and kept until the program ends, so the returned reference stays valid.
    // The digit after N is the precision insertOrder rounds to: D18_PRI goes as a whole number,
    // D18_QTY with two places.
    static const QList<OrderColumn> publicColumns = parseColumns(
        "D18_ORDER C, 법인코드 C, 공장코드 C, D11_CODE C, D11_CNAME C, D16_CODE C, D16_CNAME C, D14_CODE C, D14_NAME C,"
        "D14_HONHWA C, D18_GUBUN C, D15_CODE C, D15_NAME C, D18_QTY N.2, D18_PRI N.0, D18_NAPDAY D, D18_FSTDAY D,"
        "D18_CGEDAY D, D18_TOTOUT N.2, D18_TOTGUM N.2, D18_NOTGUM N.2, ORDER_NO C, 매입코드 C, 매출코드 C, 여신금액 N.0,"
        "여신잔액 N.0, YE_DATE D");
    static const QList<OrderColumn> privateColumns = parseColumns(
        "DATE D, D17_ORDER C, 법인코드 C, 공장코드 C, D11_CODE C, D11_CNAME C, D16_CODE C, D16_CNAME C, D14_CODE C,"
        "D14_NAME C, D14_HONHWA C, D17_GUBUN C, D15_CODE C, D15_NAME C, D17_CODE C, D17_NAME C, D17_GBPRI N.0,"
        "D17_HBPRI N.0, D17_QTY N.2, D17_PRIPER N.1, D17_JOGUN C, D17_PRI N.0, D17_REMK C, CH_LUBE N.2, D17_NO C,"
        "ORDER_NO C, 매입코드 C, 매출코드 C, 여신금액 N.0, 여신잔액 N.0, YE_DATE D");
    return book == OrderBook::Public ? publicColumns : privateColumns;
}

QString orderTable(OrderBook book) { return book == OrderBook::Public ? QStringLiteral("K18A") : QStringLiteral("K17A"); }

QString orderNumberColumn(OrderBook book)
{
    return book == OrderBook::Public ? QStringLiteral("D18_ORDER") : QStringLiteral("D17_ORDER");
}

QStringList orderDateColumns(OrderBook book)
{
    // The column that highestStatement filters the day by (D18_FSTDAY here, DATE for K17A) is in
    // the list. A row filled from it is therefore counted in its own day's series.
    if (book == OrderBook::Public)
        return {QStringLiteral("D18_NAPDAY"), QStringLiteral("D18_CGEDAY"), QStringLiteral("D18_FSTDAY"), QStringLiteral("YE_DATE")};
    return {QStringLiteral("DATE"), QStringLiteral("YE_DATE")};
}

QStringList orderKey(OrderBook book)
{
    if (book == OrderBook::Public) return {QStringLiteral("D18_ORDER")};
    // The number alone does not identify a K17A row here; all seven columns together do.
    return {QStringLiteral("D17_ORDER"), QStringLiteral("법인코드"), QStringLiteral("공장코드"), QStringLiteral("D11_CODE"),
            QStringLiteral("D16_CODE"),  QStringLiteral("D14_CODE"), QStringLiteral("YE_DATE")};
}

int insertOrder(sql::Connection& c, OrderBook book, const tables::Cursor& row)
{
    // At EOF there is no record to read. The text becomes the connection's error, where callers
    // look for the cause.
    if (row.eof()) return c.fail(QStringLiteral("%1 에 넣을 행이 없습니다.").arg(orderTable(book)));
    const auto q = &sql::Dialect::quoteIdentifier;
    QStringList names, params;
    QVariantMap values;
    const QList<OrderColumn>& cols = orderColumns(book);
    for (int i = 0; i < cols.size(); ++i) {
        const OrderColumn& col = cols[i];
        // Parameters are named by position, v0 for the first column, so the Korean column names
        // need not serve as parameter names.
        const QString p = QStringLiteral("v%1").arg(i);
        names.append(q(col.name));
        params.append(u'?' + p);
        const int f = row.fieldIndex(col.name);
        QVariant v;
        switch (col.kind) {
        case 'N': v = QVariant::fromValue((f < 0 ? Decimal() : row.number(f)).rounded(col.decimals)); break;
        case 'D': v = f < 0 ? QDate() : row.value(f).toDate(); break;
        default: {
            // Only trailing blanks go: "AB  " is sent as "AB", while a leading blank is kept.
            QString t = f < 0 ? QString() : row.value(f).toString();
            while (t.endsWith(u' ')) t.chop(1);  // the blanks that pad the field
            v = t;
        }
        }
        values.insert(p, v);
    }
    return c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(q(orderTable(book)), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                     values);
}

QString orderDatePart(const QDate& day) { return day.toString(QStringLiteral("yyMMdd")); }

int orderSerial(const QString& number)
{
    // The same three places as in serialExpression, counted from 0 here: 2240315042 gives 42. A
    // number that is too short leaves fewer than three characters and gives 0.
    const QString part = number.mid(7, 3);
    if (part.size() != 3) return 0;
    // toInt alone would also accept a sign, turning "+12" into 12.
    for (QChar ch : part)
        if (ch < u'0' || ch > u'9') return 0;
    return part.toInt();
}

// `store` must write through `c`, because its outcome is judged by that connection's last failure.
// It can be called more than once, so it has to put the number it is given into the row each time.
TakenNumber takeOrderNumber(sql::Connection& c, QChar classChar, const QDate& day,
                            const std::function<int(const QString& number)>& store)
{
    if (!day.isValid()) return {{}, QStringLiteral("주문번호의 날짜가 올바르지 않습니다.")};
    const Series series = seriesOf(classChar);
    int taken = 0;  // serials up to this one were found stored elsewhere
    for (int attempt = 0; attempt < kNumberTries; ++attempt) {
        QString number, refusal;
        bool clash = false;
        const int r = sql::withWriteTransaction(c, [&] {
            // Cleared inside the body as well, so that a second run within one attempt starts
            // without the verdict of the first.
            clash = false;
            refusal.clear();
            const int high = highestSerial(c, series, day);
            if (high < 0) {
                refusal = readFailed(c);
                return int(sql::Failed);
            }
            // After a clash on 005 the read can still give 4, for instance when the stored row has
            // another day in its date column. `taken` is then 5 and leads on to 006 instead of
            // trying 005 again.
            const int serial = std::max(high, taken) + 1;
            if (serial > kLastSerial) {
                refusal = fullDay(day);
                return c.fail(refusal);
            }
            number = numberOf(classChar, day, serial);
            const int stored = store(number);
            // Judged directly after the store, while the last failure is still that of the insert.
            // Only a unique-key clash leads to another attempt.
            if (stored != sql::Done && c.lastFailure() == sql::Connection::Failure::UniqueKey) {
                clash = true;
                taken = serial;
            }
            return stored;
        });
        if (r == sql::Done) return {number, {}};
        // A failed read or a full day ends the work at once, since another attempt would not help.
        // The order matters: a refusal has its own text and must not be reported as a failed
        // store.
        if (!refusal.isEmpty()) return {{}, refusal};
        if (!clash) return {{}, QStringLiteral("주문서를 저장하지 못했습니다: %1").arg(reason(c))};
    }
    return {{}, QStringLiteral("다른 곳에서 같은 주문번호를 먼저 저장해 %1번 시도했으나 주문서를 저장하지 못했습니다. 다시 하십시오.")
                    .arg(kNumberTries)};
}

QString nextOrderNumber(sql::Connection& c, QChar classChar, const QDate& day, QString* error)
{
    return nextNumber(c, seriesOf(classChar), classChar, day, error);
}

QString make_docu(AppContext& ctx, const QString& cls, const QDate& day)
{
    sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
    QString error;
    QString number;
    if (!c) {
        error = QStringLiteral("영업 데이터베이스에 연결되어 있지 않아 주문번호를 만들 수 없습니다.");
    } else {
        // The class given is not the number's first character: class 7 gives a number beginning
        // with '2' from the public series, class 3 one beginning with '1' from the sales lines.
        const QString k = cls.trimmed();
        if (k == u"6" || k == u"7") number = nextNumber(*c, Series::Public, u'2', day, &error);
        else number = nextNumber(*c, Series::SalesLines, u'1', day, &error);
    }
    // The operator is told here, so a caller that gets an empty number need not report it again.
    if (!error.isEmpty()) ctx.prompter().tell(QStringLiteral("주문번호"), error, prompt::Icon::Stop);
    return number;
}

void registerOrderPrograms(ProgramRegistry& programs)
{
    auto insertProgram = [](OrderBook book) {
        return [book](AppContext& ctx, const QStringList&) -> QVariant {
            sql::Connection* c = ctx.sql().connection(ctx.state.nhnd);
            tables::Cursor* row = ctx.data().current();
            // No connection, no cursor and a failed insert all come back as false.
            if (!c || !row) return false;
            return insertOrder(*c, book, *row) == sql::Done;
        };
    };
    programs.add(keys::publicOrderInsert, insertProgram(OrderBook::Public));
    programs.add(keys::privateOrderInsert, insertProgram(OrderBook::Private));
    programs.add(keys::makeDocu, [](AppContext& ctx, const QStringList& args) -> QVariant {
        // Only the first ten characters count, so "2024.03.15 09:30" is taken as 15 March 2024.
        // Another date format gives an invalid date, which nextNumber refuses.
        const QDate day = QDate::fromString(args.value(1).trimmed().left(10), QStringLiteral("yyyy.MM.dd"));
        return make_docu(ctx, args.value(0), day);
    });
}

}  // namespace reports
