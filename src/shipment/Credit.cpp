/*
 * Totals a client's account from the start of the working year to the working date and stores the
 * result in the current plan's row. Reads go through nhnd2 and the single update through nhnd1.
 * The update comes last, so a failed read returns with the plan row untouched.
 */
#include "shipment/Credit.h"

#include "platform/sql/Connections.h"

namespace shipment {

int 미수금계산(AppContext& ctx, const QString& clientCode)
{
    ProgramState& s = ctx.state;
    const QDate day = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    if (!day.isValid()) return sql::Failed;
    const QString year = s.yydate.left(4);
    // One map serves both selects. A working date of 2024.03.05 gives from 20240101 and to
    // 20240305, both ends included.
    const QVariantMap v{{QStringLiteral("year"), year},
                        {QStringLiteral("client"), clientCode},
                        {QStringLiteral("from"), year + QStringLiteral("0101")},
                        {QStringLiteral("to"), day.toString(QStringLiteral("yyyyMMdd"))}};
    sql::Connections& db = ctx.sql();

    std::unique_ptr<tables::MemoryCursor> carried, entries, staff;
    if (db.select(s.nhnd2, QStringLiteral("select 이월금액 from 민수년이월 where 년도 = ?year and 업체코드 = ?client"), v, carried) != sql::Done)
        return sql::Failed;
    Decimal c;
    carried->scan([&](tables::Cursor& r) { c += r.number(u"이월금액"); });

    if (db.select(s.nhnd2,
                  QStringLiteral("select 처리일자, 영업담당, 현금수금, 어음수금, 공급가액, 부가세, 결손금액 from 영업정보 "
                                 "where 업체코드 = ?client and 처리일자 >= ?from and 처리일자 <= ?to and 제품구분 = '1' "
                                 "order by 처리일자"),
                  v, entries) != sql::Done)
        return sql::Failed;
    Decimal r, sales, w;
    QString staffCode;
    entries->scan([&](tables::Cursor& e) {
        r += e.number(u"현금수금") + e.number(u"어음수금");
        sales += e.number(u"공급가액") + e.number(u"부가세");
        w += e.number(u"결손금액");
        // Overwritten on each row: as the rows are ordered by date, the staff code of the latest
        // entry remains.
        staffCode = e.trimmed(u"영업담당");
    });

    QString staffName;
    // A blank code or one without a staff record leaves the name empty, and the update still runs.
    if (!staffCode.isEmpty()) {
        if (db.select(s.nhnd2, QStringLiteral("select 담당자 from 담당자정보 where 담당코드 = ?code"),
                      QVariantMap{{QStringLiteral("code"), staffCode}}, staff) != sql::Done)
            return sql::Failed;
        staff->goTop();
        if (!staff->eof()) staffName = staff->trimmed(u"담당자");
    }
    // With 100 carried over, sales of 50 plus 5 tax, 30 received and 10 written off, credit is 155
    // and paid is 40. The row is found by date, code and hon; text that is not a number becomes 0
    // in toInt().
    return db.execute(s.nhnd1,
                      QStringLiteral("update yejung set 여신금액 = ?credit, 여신잔액 = ?paid, chkman = ?man "
                                     "where date = ?date and code = ?code and hon = ?hon"),
                      QVariantMap{{QStringLiteral("credit"), QVariant::fromValue(c + sales)},
                                  {QStringLiteral("paid"), QVariant::fromValue(r + w)},
                                  {QStringLiteral("man"), staffName},
                                  {QStringLiteral("date"), day},
                                  {QStringLiteral("code"), s.ccode.trimmed().toInt()},
                                  {QStringLiteral("hon"), s.hhon.trimmed().toInt()}});
}

}  // namespace shipment
