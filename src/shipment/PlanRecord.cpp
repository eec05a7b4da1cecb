/*
 * Describes the plan row to the rest of the program: its key, its column list, and the fixed-width
 * product text packed by productText and taken apart by splitProductText. Both directions count in
 * code-page positions rather than characters, through positions, so their offsets must be changed
 * together.
 */
#include "shipment/PlanRecord.h"

#include "common/Cp949.h"
#include "masterdata/CarNumber.h"
#include "platform/tables/Cursor.h"

namespace shipment {

using masterdata::rightTrimmed;

PlanKey planKeyOf(const tables::Cursor& plans)
{
    PlanKey k;
    k.date = plans.date(u"date");
    k.hon = plans.integer(u"hon");
    k.code = plans.integer(u"code");
    k.법인코드 = plans.trimmed(u"법인코드");
    k.공장코드 = plans.trimmed(u"공장코드");
    return k;
}

const QStringList& planColumns()
{
    static const QStringList list = QStringLiteral(
        "법인코드,공장코드,code,scode,saho,hcode,hyun,매출코드,매입코드,여신금액,여신잔액,bcode,bhap,hon,ye,ch,jan,"
        "nuge,danga,mg,honhwa,slmp,gno,gol,sno,simen,sc,silc,b_ch,b_nuge,f_time,f_ch,f_nuge,prt,STA_TIME,spc_time,"
        "jagup,remk,date,f_carno,s_ger,s_hyun,s_tel,h_tel,fly,slag,chk,chkman,order_no")
                                        .split(u',');
    return list;
}

bool isNumberColumn(const QString& column)
{
    static const QStringList numbers = QStringLiteral(
        "code,여신금액,여신잔액,hon,ye,ch,jan,nuge,slmp,sc,silc,b_ch,b_nuge,f_ch,f_nuge,prt,chk")
                                           .split(u',');
    return numbers.contains(column, Qt::CaseInsensitive);
}

// Walks the text adding each character's width to `pos`. With "가나A", from 2 and count 2, "가"
// starts at 1 and is left out, while "나" starts at 3 and is taken whole, although it reaches past
// the range.
QString positions(QStringView text, int from, int count)
{
    QString out;
    int pos = 1;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is handled as one character, so it is never split in half.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView ch = text.mid(i, n);
        if (pos >= from && pos < from + count) out += ch;
        pos += cp949::width(ch);
        if (pos >= from + count) break;
        i += n;
    }
    return out;
}

QString productText(const QString& name, const QString& size, const QString& material, const QString& filler,
                    bool secondSizePart)
{
    // The size is cut in two: "ABCDEFGH" puts "ABCDE" at 21-25 and "FGH" at 91-95. The widths 20,
    // 5, 35, 30 and 5 add up to 95.
    return cp949::padRight(name, 20) + cp949::padRight(positions(size, 1, 5), 5) + cp949::padRight(material, 35) +
           cp949::padRight(filler, 30) + cp949::padRight(secondSizePart ? positions(size, 6, 5) : QString(), 5);
}

ProductParts splitProductText(const QString& bhap)
{
    ProductParts p;
    p.name = rightTrimmed(positions(bhap, 1, 20));
    // Trimmed only after joining, so blanks at the end of the first half survive when the second
    // half holds text.
    p.size = rightTrimmed(positions(bhap, 21, 5) + positions(bhap, 91, 5));
    p.material = rightTrimmed(positions(bhap, 26, 35));
    p.filler = rightTrimmed(positions(bhap, 61, 30));
    return p;
}

}  // namespace shipment
