/*
 * Turns SQL with ?name parameters into SQL with plain ? markers and a list of names in marker
 * order. A single pass copies quoted text, bracketed names and comments unchanged, so a question
 * mark inside them is not a parameter. lookupFrom supplies the values for those names without
 * regard to case.
 */
#include "platform/sql/NamedStatement.h"

#include <QHash>

namespace sql {

// The returned function holds its own copy of the values, so it may outlive the map. An unknown
// name gives an invalid QVariant.
Lookup lookupFrom(const QVariantMap& values)
{
    QHash<QString, QVariant> folded;
    for (auto it = values.cbegin(); it != values.cend(); ++it) folded.insert(it.key().toLower(), it.value());
    return [folded](const QString& name) { return folded.value(name.toLower()); };
}

namespace {
// Letters are Unicode letters, so Korean parameter names work.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
}  // namespace

NamedStatement parseNamed(const QString& s)
{
    NamedStatement out;
    out.text.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto copyQuoted = [&](QChar close) {
        // Copies from the opening quote to its close; a doubled close stays inside.
        out.text.append(s[i++]);
        while (i < n) {
            QChar c = s[i];
            out.text.append(c);
            ++i;
            if (c == close) {
                if (i < n && s[i] == close && close != u']') {
                    out.text.append(s[i++]);
                    continue;
                }
                return true;
            }
        }
        return false;
    };
    while (i < n) {
        QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            if (!copyQuoted(c)) out.error = QStringLiteral("닫히지 않은 따옴표가 있습니다.");
        } else if (c == u'[') {
            if (!copyQuoted(u']')) out.error = QStringLiteral("닫히지 않은 [ 가 있습니다.");
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The line break is left for the next round, which copies it and so still ends the
            // comment in the output.
            qsizetype e = s.indexOf(u'\n', i);
            if (e < 0) e = n;
            out.text.append(QStringView(s).mid(i, e - i));
            i = e;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            e = e < 0 ? n : e + 2;
            out.text.append(QStringView(s).mid(i, e - i));
            i = e;
        } else if (c == u'?') {
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j])) ++j;
            if (j == i + 1) {
                if (out.error.isEmpty())
                    out.error = QStringLiteral("이름 없는 매개변수 ? 가 있습니다 (위치 %1).").arg(i + 1);
                out.text.append(c);
                ++i;
                continue;
            }
            // A repeated name is listed again, once per marker: a = ?x OR b = ?x becomes a = ? OR
            // b = ? with names x, x. Binding by position depends on this.
            out.names.append(s.mid(i + 1, j - i - 1));
            out.text.append(u'?');
            i = j;
        } else {
            out.text.append(c);
            ++i;
        }
    }
    return out;
}

}  // namespace sql
