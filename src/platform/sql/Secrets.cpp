#include "platform/sql/Secrets.h"

#include <QRegularExpression>

namespace sql {

namespace {
const QRegularExpression& passwordEntry()
{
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
    if (!secret.isEmpty()) out.replace(secret, QStringLiteral("***"));
    return out;
}

QString passwordOf(const QString& connectionString)
{
    QRegularExpressionMatch m = passwordEntry().match(connectionString);
    if (!m.hasMatch()) return {};
    QString v = m.captured(2).trimmed();
    if (v.startsWith(u'{') && v.endsWith(u'}')) v = v.mid(1, v.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return v;
}

}  // namespace sql
