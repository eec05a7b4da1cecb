/*
 * Brings typed car numbers and driver names into their stored form, and compares and checks codes.
 * Blanks around the text are dropped before anything else, and an all-digit code is then compared
 * by its value and other codes as text.
 */
#include "masterdata/CarNumber.h"

#include "common/Cp949.h"

namespace masterdata {

namespace {

bool allDigits(const QString& t)
{
    // An empty code is not a number, so it equals only another empty code and never 0.
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

QString carNumber(QStringView typed) { return typed.trimmed().toString().rightJustified(kCarNumberWidth, u' '); }

bool sameCarNumber(QStringView a, QStringView b)
{
    const QString x = a.trimmed().toString();
    const QString y = b.trimmed().toString();
    if (allDigits(x) && allDigits(y)) return x.toULongLong() == y.toULongLong() || x == y;
    return x == y;
}

QStringList sameCarForms(QStringView typed)
{
    const QString t = typed.trimmed().toString();
    QStringList forms{t};
    if (t.isEmpty() || !allDigits(t)) return forms;
    // "12" has the value 12 and gives 12, 012 and 0012; "0012" gives the same three with itself
    // first, and the contains test keeps it from appearing twice.
    const QString value = QString::number(t.toULongLong());
    for (qsizetype w = value.size(); w <= kCarNumberWidth; ++w)
        if (const QString f = value.rightJustified(w, u'0'); !forms.contains(f)) forms << f;
    return forms;
}

QString carNumberProblem(QStringView typed, bool digitsOnly)
{
    const QString t = typed.trimmed().toString();
    // The limit counts code-page positions, not characters, so two Hangul syllables already fill
    // the four.
    if (cp949::width(t) > kCarNumberWidth) return QStringLiteral("차량코드는 %1자리까지 입력 하세요!").arg(kCarNumberWidth);
    if (digitsOnly && !t.isEmpty() && !allDigits(t)) return QStringLiteral("차량코드는 숫자로 입력 하세요!");
    return {};
}

QString driverName(QStringView typed)
{
    const QString t = typed.trimmed().toString();
    return cp949::width(t) > kDriverNameWidth ? t : cp949::padRight(t, kDriverNameWidth);
}

QString rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace()) --n;
    return text.left(n);
}

}  // namespace masterdata
