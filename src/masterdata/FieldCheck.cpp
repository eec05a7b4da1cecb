/*
 * Checks typed text against a column's rule and converts accepted numbers. Both columnProblem()
 * and columnNumber() first pass a number through numberText(), so blanks around it and commas are
 * treated alike in the check and the conversion. Nothing is kept between calls.
 */
#include "masterdata/FieldCheck.h"

#include "common/Cp949.h"

#include <QRegularExpression>

namespace masterdata {

namespace {

QString numberText(const QString& typed)
{
    QString t = typed.trimmed();
    t.remove(u',');
    return t;
}

// A control character (a NUL, a line feed, an escape) or a surrogate without its
// pair: text no stored value may hold, since it reaches the printers as it stands.
bool unsafeText(const QString& t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) return true;
        if (c.isHighSurrogate()) {
            if (i + 1 >= t.size() || !t[i + 1].isLowSurrogate()) return true;
            // Skips the low half of a valid pair, which would otherwise be refused as a lone
            // surrogate.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString columnProblem(const ColumnRule& rule, const QString& typed, const QString& label)
{
    if (rule.kind == ColumnRule::Text) {
        const QString t = typed.trimmed();
        // Tests the untrimmed text, because trimming would hide a line feed at either end.
        if (unsafeText(typed)) return QStringLiteral("%1에 입력할 수 없는 문자(제어 문자)가 있습니다!").arg(label);
        if (rule.width > 0 && cp949::width(t) > rule.width)
            return QStringLiteral("%1은(는) %2바이트(한글 %3자)까지 입력 하세요!").arg(label).arg(rule.width).arg(rule.width / 2);
        return {};
    }
    const QString t = numberText(typed);
    if (t.isEmpty()) return {};
    static const QRegularExpression shape(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    // The pattern lets both digit groups be empty, so a lone sign or point is refused here, while
    // ".5" and "5." pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return QStringLiteral("%1에 숫자를 입력 하세요!").arg(label);
    // Padding zeros do not count towards the limits: "007.50" is measured as one whole digit and
    // one decimal.
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    QString places = m.captured(3);
    while (places.endsWith(u'0')) places.chop(1);
    // A minus before zero, as in "-0.00", is not treated as negative.
    const bool minus = m.captured(1) == u"-" && !(QString(whole).remove(u'0').isEmpty() && places.isEmpty());
    if (minus && !rule.negative) return QStringLiteral("%1에 음수는 입력할 수 없습니다!").arg(label);
    if (places.size() > rule.decimals) {
        if (rule.decimals == 0) return QStringLiteral("%1에 소수는 입력할 수 없습니다!").arg(label);
        return QStringLiteral("%1은(는) 소수 %2자리까지 입력 하세요!").arg(label).arg(rule.decimals);
    }
    // Width 7 with 2 decimals leaves 5 whole digits. A single 0 passes even when none are left, so
    // "0.25" fits width 2 with 2 decimals.
    const int digits = rule.width - rule.decimals;
    if (whole != u"0" && whole.size() > digits)
        return QStringLiteral("%1은(는) 정수 %2자리까지 입력 하세요!").arg(label).arg(digits);
    return {};
}

Decimal columnNumber(const QString& typed)
{
    QString t = numberText(typed);
    if (t.startsWith(u'+')) t.remove(0, 1);
    bool ok = false;
    const Decimal d = Decimal::parse(t, &ok);
    return ok ? d : Decimal::leading(t);
}

}  // namespace masterdata
