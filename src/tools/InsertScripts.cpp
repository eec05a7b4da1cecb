/*
 * Writes INSERT scripts from the field list of the current table, stores them in a table or a
 * file, and runs such scripts against a connected database. insertScript and parseScript are the
 * two halves of one format: what the first lays out over several lines, the second folds back and
 * checks, so a change to one needs the other. The generators read the current work area, which
 * makes it the shared input of all entry points. runScript sends nothing until the text, the
 * handle, the table and the record have passed their checks.
 */
#include "tools/InsertScripts.h"

#include "context/AppContext.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "shell/DataRouting.h"
#include "shell/LocalTables.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace tools {
namespace {

// Follows the comma at the end of an unfinished line, and parseScript takes the semicolon off
// again.
const QString kContinue = QStringLiteral(" ;");

// Items joined by ", ", a line broken after every `perLine` of them but the last.
QStringList spread(const QStringList& items, int perLine)
{
    // Seven items at three to a line give lines of 3, 3 and 1; no items give no lines. `perLine`
    // must be above zero, or the loop would not advance. The commas between lines are left to the
    // caller.
    QStringList lines;
    for (int i = 0; i < items.size(); i += perLine) lines.append(items.mid(i, perLine).join(QStringLiteral(", ")));
    return lines;
}

QString say(AppContext& ctx, const QString& text)
{
    ctx.prompter().tell(QString(), text, prompt::Icon::Stop);
    return text;
}

// The current area's table or cursor, or null after telling the operator.
tables::Cursor* currentRows(AppContext& ctx)
{
    tables::Cursor* c = ctx.data().current();
    if (!c) say(ctx, QStringLiteral("현재 작업 영역에 열린 테이블이 없습니다."));
    return c;
}

// Names in structure order, which becomes the order of both columns and values in the script.
QStringList fieldNames(const tables::Cursor& c)
{
    QStringList names;
    for (const tables::Field& f : c.structure()) names.append(f.name);
    return names;
}

// Shared body of make_sql and make_sql1: makes the script text, then writes it into the record
// whose file_name is the table name, so a second run for the same table overwrites the first.
bool storeScript(AppContext& ctx, const QString& table, const QString& handle, bool stamped)
{
    if (!tableNameError(table).isEmpty()) {
        say(ctx, tableNameError(table));
        return false;
    }
    tables::Cursor* rows = currentRows(ctx);
    if (!rows) return false;
    // Alias and text are taken now, because the script table opened below becomes the current area
    // and the operator's table would no longer be the one described.
    const QString alias = ctx.data().aliasOf(ctx.data().currentArea());
    const QString text = insertScript(table.trimmed(), fieldNames(*rows), handle, 3);
    try {
        if (const shell::LocalTableDef* def = shell::localTable(kScriptTable)) shell::ensureLocalTable(ctx.folder, *def);
        // A free area is used so that no table the operator has open is displaced.
        const int area = ctx.data().firstFreeArea();
        tables::Table& t = ctx.data().openTable(area, QStringLiteral("MAKE_SQL"), ctx.folder.resolve(kScriptTable),
                                                tables::OpenMode::Exclusive);
        ctx.data().select(area);
        const QString key = table.trimmed();
        // The comparison is exact after trimming, so names that differ in case get separate
        // records.
        if (!t.locate([&](const tables::Cursor& c) { return c.trimmed(u"file_name") == key; })) t.appendBlank();
        t.replace(u"file_name", key);
        t.replace(u"SQL문", text);
        // Without the stamp the alias, time and date fields of an existing record keep their old
        // contents.
        if (stamped) {
            // One reading of the clock serves both fields, so time and date cannot fall on
            // different sides of midnight.
            const QDateTime now = ctx.clock().now();
            t.replace(u"view_name", alias);
            t.replace(u"time", now.time().toString(QStringLiteral("HH:mm:ss")));
            t.replace(u"date", now.date());
        }
        ctx.data().close(area);
        // The area it used stays the current one.
        ctx.data().select(area);
    } catch (const tables::Error& e) {
        say(ctx, e.message());
        return false;
    }
    return true;
}

}  // namespace

// Needs at least one field, because the last line of names carries the VALUES part. Table T with
// fields A, B, C at two to a line gives "sqlinser = INSERT INTO T (A, B, ;", then "C) VALUES (?A,
// ?B, ;", then "?C)".
QString insertScript(const QString& table, const QStringList& fields, const QString& handle, int perLine)
{
    QStringList values;
    for (const QString& f : fields) values.append(u'?' + f);
    QStringList names = spread(fields, perLine);
    QStringList vals = spread(values, perLine);
    QStringList lines;
    for (int i = 0; i < names.size(); ++i) {
        QString line = i == 0 ? QStringLiteral("sqlinser = INSERT INTO %1 (").arg(table) + names[i] : names[i];
        if (i + 1 < names.size()) line += u',' + kContinue;
        lines.append(line);
    }
    // The first group of values shares the line of the last names; the following groups get lines
    // of their own.
    lines.last() += QStringLiteral(") VALUES (") + vals.value(0);
    for (int i = 1; i < vals.size(); ++i) {
        lines[lines.size() - 1] += u',' + kContinue;
        lines.append(vals[i]);
    }
    lines.last() += u')';
    lines.append(QString());
    lines.append(QStringLiteral("execute %1 sqlinser").arg(handle));
    lines.append(QStringLiteral("commit %1").arg(handle));
    return lines.join(u'\n') + u'\n';
}

// Folds continued lines into logical ones, then matches these against fixed patterns. The error is
// filled on refusal, while statement, table and handle are set only at the very end, so a refused
// script leaves them empty.
ParsedScript parseScript(const QString& text)
{
    ParsedScript p;
    QStringList logical;
    QString pending;
    bool continued = false;
    for (QString line : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        line = line.trimmed();
        // Blank lines are skipped between statements only. Inside a continuation a blank line adds
        // nothing and ends the statement.
        if (!continued && line.isEmpty()) continue;
        // The semicolon alone marks the continuation; the blank before it is not required.
        const bool goesOn = line.endsWith(u';');
        if (goesOn) line.chop(1);
        pending += (continued ? QStringLiteral(" ") : QString()) + line.trimmed();
        continued = goesOn;
        if (!continued) {
            logical.append(pending.simplified());
            pending.clear();
        }
    }
    // A text that ends in the middle of a continuation still yields its last line, which the
    // patterns below then judge.
    if (continued) logical.append(pending.simplified());
    static const QRegularExpression assign(QStringLiteral(R"(^sqlinser\s*=\s*(.+)$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral(R"(^INSERT\s+INTO\s+(\S+)\s*\((.+)\)\s*VALUES\s*\((.+)\)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression run(QStringLiteral(R"(^execute\s+(\S+)\s+sqlinser$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral(R"(^commit\s+(\S+)$)"), QRegularExpression::CaseInsensitiveOption);
    // Letters and digits of any script pass, so Korean field names are accepted.
    static const QRegularExpression name(QStringLiteral(R"(^[\p{L}\p{N}_]+$)"));
    const auto refuse = [&](const QString& why) {
        p.error = QStringLiteral("실행할 수 없는 스크립트입니다: %1").arg(why);
        return p;
    };
    if (logical.size() != 3) return refuse(QStringLiteral("대입, 실행, 확정의 세 줄이 아닙니다."));
    const auto a = assign.match(logical[0]);
    const auto ins = a.hasMatch() ? insert.match(a.captured(1)) : QRegularExpressionMatch();
    if (!ins.hasMatch()) return refuse(QStringLiteral("sqlinser 가 INSERT INTO 문장이 아닙니다."));
    // The same check the generators apply, since a script from a file need not have been written
    // by them.
    if (QString bad = tableNameError(ins.captured(1)); !bad.isEmpty()) return refuse(bad);
    const QStringList cols = ins.captured(2).split(u',');
    const QStringList vals = ins.captured(3).split(u',');
    if (cols.size() != vals.size()) return refuse(QStringLiteral("필드와 값의 수가 다릅니다."));
    // The insert pattern accepts anything between the brackets, so each pair is checked here. Only
    // a plain name on the left and ?name on the right pass; a literal such as 1 or a function call
    // is refused, which leaves the record as the only source of values.
    for (int i = 0; i < cols.size(); ++i) {
        const QString c = cols[i].trimmed(), v = vals[i].trimmed();
        if (!name.match(c).hasMatch() || !v.startsWith(u'?') || !name.match(v.mid(1)).hasMatch())
            return refuse(QStringLiteral("필드나 값이 이름이 아닙니다: %1 / %2").arg(c, v));
    }
    const auto r = run.match(logical[1]);
    const auto k = commit.match(logical[2]);
    // Both lines must name one handle, in whatever case, because the runner commits on the
    // connection it executed on.
    if (!r.hasMatch() || !k.hasMatch() || r.captured(1).compare(k.captured(1), Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("실행과 확정이 한 핸들에 있지 않습니다."));
    p.statement = a.captured(1);
    p.table = ins.captured(1);
    p.handle = r.captured(1);
    return p;
}

QString tableNameError(const QString& table) { return shell::badTableName(table); }

// Checks from the cheapest to the record itself, then runs the single statement in its own
// transaction. Each refusal uses the comma operator: the message is shown first, and the failure
// code is what is returned.
int runScript(AppContext& ctx, const QString& text, tables::Cursor* row)
{
    const ParsedScript p = parseScript(text);
    if (!p.ok()) return say(ctx, p.error), sql::Failed;
    // A handle variable that is not above zero counts as not connected.
    const int handle = shell::handleByName(ctx.state, p.handle);
    sql::Connection* c = handle > 0 ? ctx.sql().connection(handle) : nullptr;
    if (!c) return say(ctx, QStringLiteral("연결되지 않은 핸들입니다: %1").arg(p.handle)), sql::Failed;
    if (!c->holdsTable(p.table))
        return say(ctx, QStringLiteral("%1 의 데이터베이스에 %2 테이블이 없습니다.").arg(p.handle, p.table)), sql::Failed;
    if (!row) return say(ctx, QStringLiteral("현재 작업 영역에 열린 테이블이 없습니다.")), sql::Failed;
    if (row->eof()) return say(ctx, QStringLiteral("보낼 레코드가 없습니다.")), sql::Failed;
    // Called for the ?names of the statement while it executes, so the row must stay on its record
    // until then. A name the row does not have gives an invalid QVariant instead of stopping the
    // run.
    const sql::Lookup values = [row](const QString& name) -> QVariant {
        const int f = row->fieldIndex(name);
        if (f < 0) return {};
        QVariant v = row->value(f);
        const tables::FieldType t = row->structure()[f].type;
        // Character fields are padded with blanks to their width. Only trailing ones are removed:
        // " AB  " is sent as " AB".
        if (t == tables::FieldType::Character) v = v.toString().remove(QRegularExpression(QStringLiteral(" +$")));
        return v;
    };
    if (!c->begin()) return say(ctx, c->lastError()), sql::Failed;
    if (c->execute(p.statement, values) != sql::Done) {
        // The reason is copied before the rollback, which may replace the connection's last error.
        const QString why = c->lastError();
        c->rollback();
        ctx.prompter().tell(QStringLiteral("SQL 오류"), why, prompt::Icon::Stop);
        return sql::Failed;
    }
    if (!c->commit()) {
        const QString why = c->lastError();
        c->rollback();
        return say(ctx, why), sql::Failed;
    }
    return sql::Done;
}

bool make_sql(AppContext& ctx, const QString& table) { return storeScript(ctx, table, QStringLiteral("nhnd"), true); }

bool make_sql1(AppContext& ctx, const QString& table, const QString& handle)
{
    static const QRegularExpression handleName(QStringLiteral(R"(^[A-Za-z0-9_]+$)"));
    // Only a handle variable the program knows; its value does not matter here.
    ProgramState probe;
    // Non-zero values let a known name pass even when its connection is closed at the moment; a
    // result of 0 marks an unknown name.
    probe.nhnd = probe.nhnd1 = probe.nhnd2 = probe.nhnd3 = probe.nhnd4 = probe.nhnd5 = probe.nhnd6 = probe.nhndtruck = 1;
    if (!handleName.match(handle.trimmed()).hasMatch() || shell::handleByName(probe, handle) == 0) {
        say(ctx, QStringLiteral("핸들 이름이 잘못되었습니다: %1").arg(handle));
        return false;
    }
    return storeScript(ctx, table, handle.trimmed(), false);
}

int make2_sql(AppContext& ctx, const QString& table)
{
    if (!tableNameError(table).isEmpty()) return say(ctx, tableNameError(table)), sql::Failed;
    tables::Cursor* rows = currentRows(ctx);
    if (!rows) return sql::Failed;
    // QSaveFile writes to a temporary file and swaps it in on commit, so a failed write leaves the
    // previous script in place. After the commit report2 reads the new file back and runs it.
    QSaveFile f(ctx.folder.resolve(kScriptFile));
    if (!f.open(QIODevice::WriteOnly) || f.write(insertScript(table.trimmed(), fieldNames(*rows), QStringLiteral("nhnd"), 4).toUtf8()) < 0 ||
        !f.commit())
        return say(ctx, QStringLiteral("%1 을 쓸 수 없습니다.").arg(kScriptFile)), sql::Failed;
    return report2(ctx);
}

// A script file in the working folder wins over the built-in text. One that exists but cannot be
// opened is an error and does not fall back to the built-in text.
int report2(AppContext& ctx)
{
    QString text = shippedReport2();
    QFile f(ctx.folder.resolve(kScriptFile));
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) return say(ctx, QStringLiteral("%1 을 읽을 수 없습니다.").arg(kScriptFile)), sql::Failed;
        text = QString::fromUtf8(f.readAll());
    }
    return runScript(ctx, text, ctx.data().current());
}

QStringList report2Columns()
{
    // Split at single blanks, so each literal but the last must end in one, or two names would run
    // together.
    return QStringLiteral("YDATE CODE CONO SONO SCODE SAHO HCODE HYUN HTEL BCODE BHAP BNO HONHWA KS HON SODATE SOTIME CNO NAME "
                          "CELLPHONE F_CARNO LUBE YE NUGE1 NUGE2 CHEK CHEK_CONT DANGA MG MOLTAL M_BCODE M_BHAP M_LUBE "
                          "MOLLUBE GNO GOL SNO SIMEN FLY SLAG SC SILC PRT S_GER S_HYUN S_TEL TASUL_CD TASUL_NM I_SCODE "
                          "I_DATE I_SEQ JAGUP CHKMAN H_TEL TIME")
        .split(u' ');
}

void registerScriptPrograms(ProgramRegistry& registry)
{
    // args.value gives an empty string for an argument that was not passed, so a short call
    // reaches the checks of the program instead of reading past the list.
    registry.add(keys::makeSql, [](AppContext& ctx, const QStringList& args) { return QVariant(make_sql(ctx, args.value(0))); });
    registry.add(keys::makeSql1, [](AppContext& ctx, const QStringList& args) {
        return QVariant(make_sql1(ctx, args.value(0), args.value(1)));
    });
    registry.add(keys::make2Sql, [](AppContext& ctx, const QStringList& args) { return QVariant(make2_sql(ctx, args.value(0))); });
    registry.add(keys::report2, [](AppContext& ctx, const QStringList&) { return QVariant(report2(ctx)); });
}

QString shippedReport2() { return insertScript(QStringLiteral("SONGJANG"), report2Columns(), QStringLiteral("nhnd"), 4); }

}  // namespace tools
