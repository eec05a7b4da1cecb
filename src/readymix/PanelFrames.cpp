/*
 * Packs queue rows into the fixed-width text a batch panel receives. loadRecordOf picks the spec
 * of a row and hands it to loadRecord, which checks each part before joining them; the frame
 * builders then put three records together with '0' filler. A free or refused record keeps its
 * eleven '0' characters, so the records behind it stay at the same offsets.
 */
#include "readymix/PanelFrames.h"

#include "platform/tables/Cursor.h"

namespace readymix {
namespace {

// Takes ASCII digits only, so each character becomes exactly one byte in toLatin1.
bool digitsOnly(const QString& t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

namespace {
qint64 hundredths(const Decimal& lube) { return (lube * Decimal(100, 0)).rounded(0).toInt(); }
}  // namespace

bool loadInRange(const Decimal& lube)
{
    const qint64 h = hundredths(lube);
    return h >= 0 && h <= 999;
}

LoadRecord loadRecord(int code, const QString& bcode, const Decimal& lube, const QString& cno)
{
    LoadRecord r;
    if (code == 0) return r;
    const QChar first = bcode.isEmpty() ? QChar(u' ') : bcode.at(0);
    const QString klass = first == u' ' ? QStringLiteral("0") : QString(first);
    // Characters 3 to 5 of the spec are the mix. Spec "10240", load 6.00 and car "12" give "1",
    // "240", "600" and "0012", together "12406000012".
    const QString mix = bcode.mid(2, 3).trimmed().rightJustified(3, u'0');
    QString car = cno.trimmed();
    if (car.size() > 4) car = car.right(4);
    car = car.rightJustified(4, u'0');
    if (!loadInRange(lube) || !digitsOnly(klass) || !digitsOnly(mix) || !digitsOnly(car)) {
        r.refused = true;
        return r;
    }
    const qint64 load = hundredths(lube);
    r.bytes = (klass + mix + QString::number(load).rightJustified(3, u'0') + car).toLatin1();
    return r;
}

LoadRecord loadRecordOf(const tables::Cursor& row)
{
    // The production spec when the order has one (an entry-panel order, a mortar part), else
    // the waybill spec.
    const int production = row.fieldIndex(u"t_bcode");
    const QString t_bcode = production >= 0 ? row.value(production).toString() : QString();
    const QString bcode = t_bcode.trimmed().isEmpty() ? row.text(u"bcode") : t_bcode;
    return loadRecord(row.integer(u"code"), bcode, row.number(u"lube"), row.text(u"cno"));
}

QByteArray unitOneFrame(const SlotRecords& s)
{
    return s[0].bytes + QByteArray(12, '0') + s[1].bytes + s[2].bytes;
}

QByteArray unitTwoFrame(const SlotRecords& s, const QByteArray& site)
{
    return kStx + s[0].bytes + QByteArray(11, '0') + s[1].bytes + s[2].bytes + site + kEtx;
}

QChar cal_bcc(const QString& text)
{
    unsigned sum = 0;
    for (QChar c : text) sum += c.unicode();
    return QChar(sum % 256);
}

}  // namespace readymix
