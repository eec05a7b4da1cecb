/*
 * Builds the SQL texts and bound values that differ between SQLite and SQL Server, and reads
 * driver errors back into common answers. Nearly every method branches on the engine fixed at
 * construction and only returns text, so running it is left to the caller. An empty statement
 * means that the engine needs no such step. A staged copy goes through the methods in order: name
 * the stage, drop a leftover, fill it, insert from it, drop it again.
 */
#include "platform/sql/Dialect.h"

#include "common/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

namespace sql {

QString databaseWord(Database db)
{
    switch (db) {
    case Database::Sales: return QStringLiteral("영업");
    case Database::Shipment: return QStringLiteral("출하");
    case Database::Quality: return QStringLiteral("품질");
    case Database::Truck: return QStringLiteral("배차");
    case Database::Inventory: return QStringLiteral("재고");
    }
    return {};
}

QString Dialect::currentTimeExpression() const
{
    return isSqlite() ? QStringLiteral("datetime('now', 'localtime')") : QStringLiteral("GETDATE()");
}

// Decimal is tested first because it is converted for both engines. The null-text rule must
// precede the date cases: an invalid date becomes a null of text type, which is returned directly
// and so does reach SQLite as NULL. Types without a case pass through unchanged.
QVariant Dialect::bindValue(const QVariant& v) const
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    // Text is never stored as NULL: a null text is the empty text.
    if (v.typeId() == QMetaType::QString) return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    if (!isSqlite()) return v;
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                           : QVariant(QMetaType::fromType<QString>());
    }
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

// Doubling keeps a quote inside the name from ending it: a"b becomes "a""b". Names can't be bound
// as parameters, so the statements here rely on this instead.
QString Dialect::quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString Dialect::qualifiedName(const QString& database, const QString& table) const
{
    if (isSqlite()) return quoteIdentifier(database) + u'.' + quoteIdentifier(table);
    return quoteIdentifier(database) + QStringLiteral(".dbo.") + quoteIdentifier(table);
}

QString Dialect::linkedName(const QString& server, const QString& database, const QString& table) const
{
    if (isSqlite()) return qualifiedName(database, table);
    return quoteIdentifier(server) + u'.' + qualifiedName(database, table);
}

QString Dialect::attachStatement(const QString& schema) const
{
    if (!isSqlite()) return {};
    // The file stays a named parameter for the caller to bind, while the schema is an identifier
    // and has to be written into the text.
    return QStringLiteral("ATTACH DATABASE ?file AS ") + quoteIdentifier(schema);
}

QString Dialect::detachStatement(const QString& schema) const
{
    if (!isSqlite()) return {};
    return QStringLiteral("DETACH DATABASE ") + quoteIdentifier(schema);
}

namespace {
QString columnList(const QStringList& columns)
{
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& c : columns) quoted.append(Dialect::quoteIdentifier(c));
    return quoted.join(QStringLiteral(", "));
}
}  // namespace

// The result is already quoted, and the other stage methods insert it as it stands. Table t gives
// temp."stage_t" or "#stage_t"; quoting either again would name a different table.
QString Dialect::stagingName(const QString& table) const
{
    if (isSqlite()) return QStringLiteral("temp.") + quoteIdentifier(QStringLiteral("stage_") + table);
    return quoteIdentifier(QStringLiteral("#stage_") + table);
}

QString Dialect::stageStatement(const QString& stage, const QStringList& columns, const QString& source,
                                const QString& condition) const
{
    // Each column named through the source's alias: SQLite takes an unqualified quoted
    // name that no column has for a text, and would copy the name itself.
    QStringList named;
    named.reserve(columns.size());
    for (const QString& c : columns) named.append(QStringLiteral("src.") + quoteIdentifier(c));
    const QString list = named.join(QStringLiteral(", "));
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    // Both forms create the table as well as fill it, so they fail if the stage exists;
    // dropStageStatement has to run first. The placeholders differ in order: the stage is %1 here
    // and %2 in the SQL Server form.
    if (isSqlite()) return QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3 src%4").arg(stage, list, source, where);
    return QStringLiteral("SELECT %1 INTO %2 FROM %3 src%4").arg(list, stage, source, where);
}

QString Dialect::dropStageStatement(const QString& stage) const
{
    // SQLite's form keeps the temp. prefix and needs no unquoting. The stripping below assumes a
    // name that begins and ends with a quote, as stagingName gives for SQL Server: "#stage_t"
    // becomes #stage_t.
    if (isSqlite()) return QStringLiteral("DROP TABLE IF EXISTS ") + stage;
    // The name without its quotes, as OBJECT_ID takes it.
    QString bare = stage.mid(1, stage.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    bare.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("IF OBJECT_ID(N'tempdb..%1') IS NOT NULL DROP TABLE %2").arg(bare, stage);
}

QString Dialect::insertFromStageStatement(const QString& target, const QStringList& columns, const QString& stage) const
{
    // One list serves both the target and the SELECT, so columns pair by name and the stage's own
    // column order doesn't matter.
    const QString list = columnList(columns);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(target, list, stage);
}

// Names are folded to lower case here and in each lookup, so case doesn't matter. Adding a name
// again replaces its function.
void Dialect::addProcedure(const QString& name, Procedure fn) { procedures_[name.toLower()] = std::move(fn); }

bool Dialect::hasProcedure(const QString& name) const { return procedures_.count(name.toLower()) > 0; }

// The pointer leads into the map. Adding other procedures leaves it valid, but it must not outlive
// this Dialect.
const Dialect::Procedure* Dialect::procedure(const QString& name) const
{
    auto it = procedures_.find(name.toLower());
    return it == procedures_.end() ? nullptr : &it->second;
}

QString Dialect::execStatement(const QString& name, int argCount) const
{
    QString s = QStringLiteral("EXEC ") + quoteIdentifier(name);
    // Parameters count from 1: two arguments for x give EXEC "x" ?p1, ?p2, and none gives just
    // EXEC "x".
    for (int i = 1; i <= argCount; ++i) s += (i == 1 ? QStringLiteral(" ?p") : QStringLiteral(", ?p")) + QString::number(i);
    return s;
}

bool Dialect::lacksProcedure(const QString& name) const { return isSqlite() && !hasProcedure(name); }

QString Dialect::beginWriteStatement() const
{
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QString();
}

QString Dialect::nextNumberStatement(const QString& table, const QString& column, const QStringList& scope) const
{
    // MAX over no rows is NULL, which COALESCE turns into 0, so the first number is 1; a highest
    // value of 41 gives 42.
    QString s = QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 AS next FROM %2").arg(quoteIdentifier(column), quoteIdentifier(table));
    // The lock hint belongs to the table name and so must come before WHERE. Without it, two SQL
    // Server transactions could read the same maximum and take the same number.
    s += rangeHold();
    // Scope columns a and b give WHERE "a" = ?s1 AND "b" = ?s2. An empty scope numbers over the
    // whole table.
    for (int i = 0; i < scope.size(); ++i)
        s += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + quoteIdentifier(scope[i]) + QStringLiteral(" = ?s") +
             QString::number(i + 1);
    return s;
}

namespace {
// A missing or non-numeric code becomes 0, which matches none of the codes tested below; on SQLite
// the message text can still decide.
int nativeCode(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().trimmed().toInt(&ok);
    return ok ? n : 0;
}
bool says(const QSqlError& e, const char* words)
{
    const QString w = QString::fromLatin1(words);
    return e.databaseText().contains(w, Qt::CaseInsensitive) || e.driverText().contains(w, Qt::CaseInsensitive);
}
}  // namespace

QString Dialect::rangeHold() const
{
    return isSqlite() ? QString() : QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)");
}

bool Dialect::isUniqueViolation(const QSqlError& e) const
{
    const int n = nativeCode(e);
    // SQL Server reports 2627 for a broken key constraint and 2601 for a duplicate in a unique
    // index. Only the number counts here, not the text.
    if (!isSqlite()) return n == 2627 || n == 2601;
    // SQLITE_CONSTRAINT_UNIQUE and _PRIMARYKEY; the plain SQLITE_CONSTRAINT (19)
    // also stands for NOT NULL and CHECK, so its text decides.
    if (n == 2067 || n == 1555) return true;
    return says(e, "UNIQUE constraint failed") || says(e, "PRIMARY KEY must be unique") || says(e, "not unique");
}

bool Dialect::isBusy(const QSqlError& e) const
{
    const int n = nativeCode(e);
    // Deadlock victim and lock time-out.
    if (!isSqlite()) return n == 1205 || n == 1222;
    // SQLITE_BUSY and SQLITE_LOCKED with their extended codes.
    if ((n & 0xff) == 5 || (n & 0xff) == 6) return true;
    return says(e, "database is locked") || says(e, "database table is locked");
}

QString Dialect::createViewStatement(const QString& name, const QString& select) const
{
    if (isSqlite()) return QStringLiteral("CREATE VIEW IF NOT EXISTS %1 AS %2").arg(quoteIdentifier(name), select);
    // CREATE VIEW must open its batch, hence the EXEC.
    QString body = QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdentifier(name), select);
    // The whole statement becomes a string literal inside EXEC, so its quotes are doubled once the
    // name and select are in place: 'x' becomes ''x''.
    body.replace(u'\'', QStringLiteral("''"));
    QString n = name;
    n.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("IF OBJECT_ID(N'%1', N'V') IS NULL EXEC(N'%2')").arg(n, body);
}

QString Dialect::createIndexStatement(const QString& name, const QString& table, const QStringList& columns, bool unique) const
{
    QStringList quoted;
    for (const QString& c : columns) quoted.append(quoteIdentifier(c));
    const QString create = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                               .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(name), quoteIdentifier(table),
                                    quoted.join(QStringLiteral(", ")));
    if (isSqlite()) return QString(create).replace(QStringLiteral("INDEX "), QStringLiteral("INDEX IF NOT EXISTS "));
    QString n = name;
    n.replace(u'\'', QStringLiteral("''"));
    QString t = table;
    t.replace(u'\'', QStringLiteral("''"));
    // The lookup takes the table as well as the name, because SQL Server index names are unique
    // only within one table.
    return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'%1' AND object_id = OBJECT_ID(N'%2')) %3")
        .arg(n, t, create);
}

QString Dialect::addColumnStatement(const QString& table, const QString& column, const QString& declaration) const
{
    // SQL Server's ADD takes no COLUMN word. There is no test for an existing column, so a second
    // run fails; the declaration goes in unquoted.
    return QStringLiteral("ALTER TABLE %1 ADD %2%3 %4")
        .arg(quoteIdentifier(table), isSqlite() ? QStringLiteral("COLUMN ") : QString(), quoteIdentifier(column), declaration);
}

// Creates the table only when it is absent and inserts no row. pending may be NULL, step may not.
QString Dialect::createStepTableStatement(const QString& table) const
{
    if (isSqlite()) return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (step INTEGER NOT NULL, pending TEXT)").arg(quoteIdentifier(table));
    QString t = table;
    t.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("IF OBJECT_ID(N'%1', N'U') IS NULL CREATE TABLE %2 (step INT NOT NULL, pending NVARCHAR(MAX))")
        .arg(t, quoteIdentifier(table));
}

}  // namespace sql
