/*
 * Masks passwords in text and reads the password out of a connection string. Masking is one
 * regular expression pass, which maskSecret follows with a literal search; passwordOf walks the
 * entries from left to right instead, because it must tell a key from text inside braces.
 */
#include "platform/sql/Secrets.h"

#include <QRegularExpression>

namespace sql {

namespace {
const QRegularExpression& passwordEntry()
{
    // Group 1, the key with its equals sign, is what the replacement keeps. The braced form is
    // tried first, so that a semicolon inside braces is masked too.
    static const QRegularExpression re(QStringLiteral(R"((\b(?:pwd|password)\s*=\s*)(\{(?:[^}]|\}\})*\}|[^;\r\n]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
}  // namespace

QString maskPasswords(const QString& text)
{
    QString out = text;
    out.replace(passwordEntry(), QStringLiteral("\\1***"));
    return out;
}

QString maskSecret(const QString& text, const QString& secret)
{
    QString out = maskPasswords(text);
    // An empty search text would match at every position and fill the result with asterisks.
    if (!secret.isEmpty()) out.replace(secret, QStringLiteral("***"));
    return out;
}

QString passwordOf(const QString& connectionString)
{
    // Read entry by entry, so that "pwd=" inside a braced value of another key is not taken.
    const QString& t = connectionString;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = t.indexOf(u'=', i);
        if (eq < 0) break;
        const QString key = t.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && t[j] == u' ') ++j;
        QString value;
        if (j < n && t[j] == u'{') {
            // In Driver={a;pwd=x};Pwd={p}}q} the first braced value is passed over whole and the
            // result is p}q. Without a closing brace the value runs to the end.
            for (++j; j < n; ++j) {
                if (t[j] != u'}') {
                    value += t[j];
                } else if (j + 1 < n && t[j + 1] == u'}') {
                    value += u'}';
                    ++j;
                } else {
                    ++j;
                    break;
                }
            }
            const qsizetype semi = t.indexOf(u';', j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = t.indexOf(u';', j);
            value = t.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // The first entry of a key is the one a driver takes.
        if (key.compare(u"pwd", Qt::CaseInsensitive) == 0 || key.compare(u"password", Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

}  // namespace sql
