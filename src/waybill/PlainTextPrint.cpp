#include "waybill/PlainTextPrint.h"

#include "common/Cp949.h"
#include "common/Decimal.h"
#include "context/AppContext.h"
#include "platform/devices/LinePrinter.h"
#include "platform/tables/DataSession.h"
#include "waybill/WaybillRow.h"

#include <QFile>

#include <exception>
#include <vector>

namespace waybill {
namespace {

const QByteArray kWideOn = QByteArrayLiteral("\x1bW1");
const QByteArray kWideOff = QByteArrayLiteral("\x1bW0");
constexpr int kLines = 47;
const QString kBoxTitle = QStringLiteral("송장 인쇄");

QByteArray blanks(int n) { return QByteArray(n > 0 ? n : 0, ' '); }
QByteArray wide(const QByteArray& text) { return kWideOn + text + kWideOff; }
// A stored control character (a line feed, an escape) would be a printer command:
// it prints as a blank.
QString printable(QString text)
{
    for (QChar& ch : text)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = u' ';
    return text;
}

QByteArray enc(QStringView text) { return cp949::encode(printable(text.toString())); }

// Start offsets of the characters of code-page-949 bytes (a byte from 0x80 leads a pair),
// with the end as the last entry.
std::vector<int> starts(const QByteArray& bytes)
{
    std::vector<int> out;
    for (int i = 0; i < bytes.size(); i += (uchar(bytes[i]) >= 0x80 && i + 1 < bytes.size()) ? 2 : 1) out.push_back(i);
    out.push_back(int(bytes.size()));
    return out;
}

// Bytes `pos1` to `pos1 + n - 1` (from 1): characters wholly inside are kept, every
// other byte of the range is a blank, so the result is exactly n bytes.
QByteArray mid(const QByteArray& bytes, int pos1, int n)
{
    const int from = pos1 - 1, to = from + n;
    QByteArray out = blanks(n);
    const std::vector<int> s = starts(bytes);
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if (s[k] >= from && s[k + 1] <= to)
            for (int i = s[k]; i < s[k + 1]; ++i) out[i - from] = bytes[i];
    return out;
}

// The first n bytes, whole characters only, blank-padded at the end.
QByteArray head(const QByteArray& bytes, int n)
{
    QByteArray out;
    const std::vector<int> s = starts(bytes);
    for (size_t k = 0; k + 1 < s.size() && s[k + 1] <= n; ++k) out.append(bytes.mid(s[k], s[k + 1] - s[k]));
    return out + blanks(n - int(out.size()));
}

// The last n bytes, whole characters only, blank-padded at the start.
QByteArray tail(const QByteArray& bytes, int n)
{
    const int from = int(bytes.size()) - n;
    const std::vector<int> s = starts(bytes);
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if (s[k] >= from) return blanks(n - int(bytes.size() - s[k])) + bytes.mid(s[k]);
    return blanks(n);
}

// A text field as stored: its bytes blank-padded to the field's width.
QByteArray stored(const tables::Cursor& c, QStringView name)
{
    const tables::Field& f = c.structure()[c.field(name)];
    const QString text = printable(c.text(name));
    return f.type == tables::FieldType::Character ? cp949::fit(text, f.width) : enc(text);
}

QByteArray trimmed(const tables::Cursor& c, QStringView name) { return enc(c.trimmed(name)); }

// Right-aligned in n places; a text that does not fit is n '*'.
QByteArray fitted(const QString& text, int n)
{
    if (text.size() > n) return QByteArray(n, '*');
    return blanks(n - int(text.size())) + text.toLatin1();
}

QByteArray whole(const Decimal& v, int n) { return fitted(v.rounded(0).toString(), n); }

// The picture 9,999.9: seven places, a thousands comma, one decimal.
QByteArray picture(const Decimal& v)
{
    const Decimal r = v.rounded(1);
    const std::int64_t units = r.units() < 0 ? -r.units() : r.units();
    const std::int64_t ints = units / 10;
    QString text = ints >= 1000 ? QStringLiteral("%1,%2").arg(ints / 1000).arg(ints % 1000, 3, 10, QLatin1Char('0'))
                                : QString::number(ints);
    text += u'.' + QString::number(units % 10);
    if (r.units() < 0) text.prepend(u'-');
    return fitted(text, 7);
}

// The number a text starts with; anything else reads as 0.
Decimal numberIn(const QByteArray& bytes) { return Decimal::leading(cp949::decode(bytes)); }

// The site name trimmed, '-', and as much of the remark as fills 30 bytes.
QByteArray siteText(const tables::Cursor& c)
{
    const QByteArray name = trimmed(c, u"hyun");
    QByteArray out = name + '-';
    if (name.size() < 30) out += head(stored(c, u"s_hyun"), 30 - int(name.size()));
    return out;
}

}  // namespace

QByteArray plainTextWaybill(const tables::Cursor& c, const tables::Cursor& plant)
{
    QList<QByteArray> line(kLines + 1);  // 1-based

    const QByteArray bhap = stored(c, u"bhap");
    const QByteArray strength = mid(bhap, 4, 3), slump = mid(bhap, 8, 2), size = mid(bhap, 1, 2);
    const bool marked = numberIn(strength) < Decimal::fromInt(18) || numberIn(slump) == Decimal::fromInt(10);

    line[1] = wide(marked ? QByteArrayLiteral("XXXXXX") : blanks(4));
    line[2] = wide(marked ? enc(u"비매품") : blanks(4)) + blanks(38)
              + wide(whole(c.number(u"code"), 2) + '-' + whole(c.number(u"nuge1"), 3));

    const QDate date = c.date(u"date");
    const auto part = [&](int v, int n) { return date.isValid() ? fitted(QString::number(v), n) : blanks(n); };
    line[4] = blanks(39) + wide(part(date.year(), 4)) + blanks(2) + wide(part(date.month(), 2)) + blanks(2)
              + wide(part(date.day(), 2));

    line[6] = wide(head(stored(c, u"saho"), 30));
    line[8] = blanks(27) + wide(siteText(c));
    line[10] = blanks(30) + wide(stored(c, u"cno")) + blanks(6) + wide(stored(c, u"name"));

    const QByteArray time = trimmed(c, u"time");
    line[12] = blanks(35) + wide(head(time, 2)) + blanks(11) + wide(tail(time, 2));
    line[15] = blanks(20) + wide(picture(c.number(u"lube"))) + blanks(12) + wide(picture(c.number(u"nuge2")));

    const QByteArray simen = stored(c, u"simen");
    const QByteArray kind = bhap.startsWith("  ") ? enc(u"   몰  탈   ") : head(stored(c, u"gol"), 12);
    line[19] = blanks(5) + kind + blanks(2) + strength + enc(u"MPa") + blanks(3) + slump + enc(u"㎝") + blanks(6) + size
               + enc(u"㎜") + blanks(7) + head(simen, 12);
    line[20] = blanks(51) + tail(simen, 10);

    line[23] = blanks(5) + enc(u"시멘트: ") + stored(plant, u"시멘c") + enc(u"   굵은골재: ") + stored(plant, u"골재c");
    line[24] = blanks(5) + enc(u"잔골재: ") + stored(plant, u"잔골c") + enc(u"   혼 화 제: ") + stored(plant, u"혼화c");
    line[25] = blanks(5) + enc(u"기  타: ") + trimmed(plant, u"기타");
    line[28] = blanks(47) + wide(stored(plant, u"출하자"));

    const QByteArray tel = c.trimmed(u"h_tel").isEmpty() ? stored(c, u"s_tel") : stored(c, u"h_tel");
    line[36] = blanks(3) + enc(u"(A밧차") + stored(c, u"f_carno") + enc(u"호 다음)   ") + tel;
    if (isGenerated(c)) line[37] = blanks(3) + enc(kGeneratedLine);

    QByteArray page;
    for (int i = 1; i <= kLines; ++i) page += kWideOff + line[i] + '\n';
    return page;
}

bool printPlainText(AppContext& ctx, const QByteArray& page)
{
    bool ok = true;
    const QString path = ctx.folder.resolve(QString::fromLatin1(kReportFile));
    QFile spool(path);
    if (!spool.open(QIODevice::WriteOnly | QIODevice::Truncate) || spool.write(page) != page.size() || !spool.flush()) {
        ctx.prompter().tell(kBoxTitle, QStringLiteral("%1 파일을 쓸 수 없습니다.\n%2").arg(path, spool.errorString()),
                            prompt::Icon::Stop);
        ok = false;
    }
    spool.close();

    const devices::PrintResult sent = devices::printRaw(page, ctx.folder);
    if (!sent.ok) {
        ctx.prompter().tell(kBoxTitle, QStringLiteral("프린터(LPT1)에 인쇄할 수 없습니다.\n%1").arg(sent.text()),
                            prompt::Icon::Stop);
        ok = false;
    }
    return ok;
}

void print_data(AppContext& ctx, const QString& buffer)
{
    const QString alias = buffer.trimmed() == u"2" ? QStringLiteral("SONG2_PRT") : QStringLiteral("song3_prt");
    tables::Cursor* record = ctx.data().area(alias);
    tables::Cursor* plant = ctx.data().area(QStringLiteral("hoching"));
    if (!record || !plant) {
        ctx.prompter().tell(kBoxTitle, QStringLiteral("%1 자료가 열려 있지 않습니다.").arg(record ? QStringLiteral("hoching") : alias),
                            prompt::Icon::Stop);
        return;
    }
    QByteArray page;
    try {
        record->go(1);
        page = plainTextWaybill(*record, *plant);
    } catch (const std::exception& e) {
        ctx.prompter().tell(kBoxTitle, QString::fromUtf8(e.what()), prompt::Icon::Stop);
        return;
    }
    printPlainText(ctx, page);
}

}  // namespace waybill
