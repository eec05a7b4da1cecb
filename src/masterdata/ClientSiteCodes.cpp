/*
 * Proposes the next client and site codes and checks a client code against the server. Client
 * proposals requery im_ger, scan it for the highest code that starts with the class character, and
 * add one. Site proposals read im_hyun as it stands, without a requery, so its rows must be loaded
 * beforehand.
 */
#include "masterdata/ClientSiteCodes.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"

#include <algorithm>

namespace masterdata {

namespace {

const QString kClients = QStringLiteral("im_ger");
const QString kSites = QStringLiteral("im_hyun");

}  // namespace

bool allDigits(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

int countOf(AppContext& ctx, const QString& stmt, const QVariantMap& values)
{
    std::unique_ptr<tables::MemoryCursor> c;
    // Returning -1 keeps a failed read apart from a count of 0, so clientCodeFree() does not call
    // a code free when the count could not be read.
    if (ctx.sql().select(ctx.state.nhnd, stmt, values, c) != 1 || !c || c->eof()) return -1;
    return c->integer(c->structure()[0].name);
}

QString proposeClientCode(AppContext& ctx, const QString& box)
{
    const QString typed = box.trimmed();
    if (typed.isEmpty()) return {};
    const QChar cls = typed.at(0);
    shell::requery(ctx, kClients);
    QString highest;
    if (tables::Cursor* c = ctx.data().area(kClients)) {
        c->scan([&](tables::Cursor& r) {
            const QString code = r.trimmed(u"d11_code");
            // Text comparison matches numeric order only among codes of equal length.
            if (code.startsWith(cls) && code > highest) highest = code;
        });
    }
    // With no row in the class the typed text itself is padded: "3" becomes 300000 and the
    // proposal is 300001.
    if (highest.isEmpty()) highest = typed.leftJustified(6, u'0', true);
    const QString next = QString::number(highest.toLongLong() + 1);
    // A class whose serials are used up gets no code rather than one of the next class.
    if (next.size() > 6 || !next.startsWith(cls)) return {};
    return next;
}

bool clientCodeFree(AppContext& ctx, const QString& code)
{
    return countOf(ctx, QStringLiteral("select count(*) from tovr110 where d11_code = ?c"), {{QStringLiteral("c"), code}}) == 0;
}

QString siteDialogNextCode(AppContext& ctx, const QString& clientCode)
{
    const QString client = clientCode.trimmed();
    if (client.isEmpty()) return QStringLiteral("0001");
    QString last;
    if (tables::Cursor* s = ctx.data().area(kSites)) {
        const qint64 want = client.toLongLong();
        // The scan moves the shared cursor, so its row is put back afterwards; at eof there is
        // none to restore.
        const int keep = s->eof() ? 0 : s->recno();
        s->scan([&](tables::Cursor& r) {
            const QString c = r.trimmed(u"d11_code");
            // Digit codes also match by value, so 001234 finds 1234. The last match in scan order
            // wins, not the highest code.
            if (c == client || (allDigits(c) && allDigits(client) && c.toLongLong() == want)) last = r.trimmed(u"d16_code");
        });
        if (keep > 0) s->go(keep);
    }
    if (last.isEmpty()) return QStringLiteral("0001");
    return QString::number(last.toLongLong() + 1).rightJustified(last.size(), u'0');
}

QString classValue(const ProgramState& s, const QString& value)
{
    const struct { const char* word; QString digit; } classes[] = {
        {"민수", s.MG_민수}, {"관수", s.MG_관수}, {"개인", s.MG_개인}, {"수의", s.MG_수의}};
    for (const auto& c : classes) {
        const QString w = QString::fromUtf8(c.word);
        if (value.contains(w)) return w + u':' + c.digit.trimmed();
    }
    return value;
}

QString proposeClassCode(AppContext& ctx, const QString& comboValue)
{
    const QString v = classValue(ctx.state, comboValue).trimmed();
    if (v.isEmpty()) return {};
    // classValue() puts the class digit last, after the colon.
    const QChar digit = v.back();
    shell::requery(ctx, kClients);
    QString highest;
    if (tables::Cursor* c = ctx.data().area(kClients)) {
        c->scan([&](tables::Cursor& r) {
            const QString code = r.trimmed(u"d11_code");
            if (code.startsWith(digit) && code > highest) highest = code;
        });
    }
    // Highest 212345 gives serial 12345 and proposal 212346; an empty class 2 starts at 200001.
    const qint64 serial = highest.isEmpty() ? 0 : highest.right(5).toLongLong();
    if (serial + 1 > 99999) return {};
    return QString(digit) + QString::number(serial + 1).rightJustified(5, u'0');
}

}  // namespace masterdata
