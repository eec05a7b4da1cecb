#include "masterdata/CarNumber.h"

#include "common/Cp949.h"

namespace masterdata {

QString carNumber(QStringView typed)
{
    QString t = typed.trimmed().toString();
    bool digits = !t.isEmpty();
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) digits = false;
    if (digits) {
        int i = 0;
        while (i < t.size() - 1 && t[i] == u'0') ++i;
        t = t.mid(i);
    }
    if (t.size() > kCarNumberWidth) t.truncate(kCarNumberWidth);
    return t.rightJustified(kCarNumberWidth, u' ');
}

bool sameCarNumber(QStringView a, QStringView b) { return carNumber(a) == carNumber(b); }

QString driverName(QStringView typed) { return cp949::padRight(typed.trimmed(), kDriverNameWidth); }

QString rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace()) --n;
    return text.left(n);
}

}  // namespace masterdata
