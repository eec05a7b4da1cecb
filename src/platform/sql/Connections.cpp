/*
 * Opens SQLite files and ODBC servers under integer handles, runs statements with named parameters
 * on them and turns results into in-memory cursors. Connections owns the open Connection objects
 * and passes calls on by handle; a failure comes back as Failed, with its text, password masked,
 * kept for lastError. Changing statements go straight to the SQLite engine where Qt's SQLite
 * driver is used and through a kept QSqlQuery elsewhere, and either way the last statement stays
 * prepared for the next row. Reading settles a kind for each column, collects all rows, and only
 * then fixes field widths and decimals, since these depend on the values.
 */
#include "platform/sql/Connections.h"

#include "common/Cp949.h"
#include "platform/sql/Secrets.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sql {

// ---------------------------------------------------------------- spec

ConnectionSpec ConnectionSpec::sqliteFile(const QString& path, const QString& label)
{
    ConnectionSpec s;
    s.kind = Kind::Sqlite;
    s.target = path;
    s.label = label;
    return s;
}

ConnectionSpec ConnectionSpec::odbc(const QString& connectionString, const QString& label, const QString& secret)
{
    ConnectionSpec s;
    s.kind = Kind::Odbc;
    s.target = connectionString;
    s.label = label;
    // The secret is what error texts are masked with. Without one given it is taken out of the
    // connection string, so a driver message quoting the string does not show the password.
    s.secret = secret.isEmpty() ? passwordOf(connectionString) : secret;
    return s;
}

Dialect::Engine ConnectionSpec::effectiveEngine() const
{
    // An engine set by the caller wins. Otherwise an ODBC target counts as SQLite when its driver
    // value names it, as in Driver={SQLite3 ODBC Driver}; the pattern stops at ; or } so a
    // database with sqlite in its name does not match.
    if (engine) return *engine;
    if (kind == Kind::Sqlite) return Dialect::Engine::Sqlite;
    static const QRegularExpression sqliteDriver(QStringLiteral(R"(\bdriver\s*=\s*\{?[^;}]*sqlite)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return sqliteDriver.match(target).hasMatch() ? Dialect::Engine::Sqlite : Dialect::Engine::SqlServer;
}

// ---------------------------------------------------------------- connection

namespace {
QString errorLines(const QSqlError& e)
{
    // Drivers often give the same text twice, so a repeated part is dropped. The result is not
    // empty even when both parts are, so a failure has a text to show.
    QStringList lines;
    for (const QString& part : {e.driverText(), e.databaseText()}) {
        QString t = part.trimmed();
        if (!t.isEmpty() && !lines.contains(t)) lines.append(t);
    }
    if (lines.isEmpty()) lines.append(QStringLiteral("알 수 없는 오류"));
    return lines.join(u'\n');
}
}  // namespace

Connection::Connection(int handle, const ConnectionSpec& spec, QString connectionName)
    : handle_(handle), label_(spec.label), name_(std::move(connectionName)), spec_(spec),
      dialect_(spec.effectiveEngine())
{
    // The password has to be taken out here, as the connection string is cleared from the kept
    // spec just below.
    if (spec.kind == ConnectionSpec::Kind::Odbc) secret_ = spec.secret.isEmpty() ? passwordOf(spec.target) : spec.secret;
    // Keep no password in memory beyond what masking needs.
    spec_.target.clear();
    spec_.secret.clear();
}

Connection::~Connection()
{
    // The order matters: SQLite does not close a connection cleanly while statements on it are
    // open, so both kept statements go first. The inner block then ends the QSqlDatabase copy
    // before removeDatabase, which expects no copy of the connection to be in use.
    dropEngineStatement();
    prepared_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool Connection::addDriver(QString* error)
{
    const bool odbc = spec_.kind == ConnectionSpec::Kind::Odbc;
    // This only registers the connection under name_; opening it is left to Connections::connect.
    // An invalid result means that the Qt driver could not be loaded.
    QSqlDatabase db = QSqlDatabase::addDatabase(odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"), name_);
    if (!db.isValid()) {
        *error = QStringLiteral("SQL 드라이버 %1 를 쓸 수 없습니다.").arg(odbc ? u"QODBC" : u"QSQLITE");
        return false;
    }
    return true;
}

// The false keeps Qt from opening a closed connection by itself, so callers can test isOpen and
// report it.
QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

int Connection::fail(const QString& text)
{
    // Common end of failing calls: the label goes in front, the password is masked, and Failed is
    // returned so that a caller can write return fail(...). The kind is set to Other, which failOn
    // may refine.
    QString t = text;
    if (!label_.isEmpty()) t = QStringLiteral("[%1] ").arg(label_) + t;
    lastError_ = maskSecret(t, secret_);
    failure_ = Failure::Other;
    return Failed;
}

int Connection::failOn(const QSqlError& e)
{
    // fail sets the kind to Other, so the finer kind must be set after it.
    fail(errorLines(e));
    if (dialect_.isUniqueViolation(e)) failure_ = Failure::UniqueKey;
    else if (dialect_.isBusy(e)) failure_ = Failure::Busy;
    return Failed;
}

QString driverLines(const QString& errorText)
{
    // At most seven lines are kept, and each ends in a carriage return, the last one too: "a\nb"
    // becomes "a\rb\r".
    QString out;
    for (const QString& line : errorText.split(u'\n').mid(0, 7)) out += line + u'\r';
    return out;
}

QString Connection::driverLines() const
{
    // fail put the label in front of the stored text; it is taken off again here so that the lines
    // hold the driver's words alone.
    QString why = lastError_;
    const QString label = QStringLiteral("[%1] ").arg(label_);
    if (!label_.isEmpty() && why.startsWith(label)) why = why.mid(label.size());
    return sql::driverLines(why);
}

void Connection::succeeded()
{
    // Clears the error of an earlier call, so that lastError speaks of the latest one. rollback
    // has to save the error because of this.
    lastError_.clear();
    failure_ = Failure::None;
}

// The SQLite dialect can also be reached through ODBC, where no engine handle is to be had; both
// conditions are needed before the engine is used directly.
bool Connection::nativeSqlite() const { return dialect_.isSqlite() && database().driverName() == u"QSQLITE"; }

bool Connection::prepare(QSqlQuery& q, const QString& statement, const Lookup& values)
{
    // Counts the attempt even if it fails further down.
    ++statements_;
    NamedStatement ns = parseNamed(statement);
    if (!ns.ok()) {
        fail(ns.error);
        return false;
    }
    QVariantList binds;
    binds.reserve(ns.names.size());
    // Values are asked for in the order the names stand in the statement, one bind per entry,
    // which executeRow relies on. An invalid QVariant means that the value is missing and stops
    // the statement; a NULL has to come as a valid but null QVariant.
    for (const QString& name : ns.names) {
        QVariant v = values ? values(name) : QVariant();
        if (!v.isValid()) {
            fail(QStringLiteral("매개변수 ?%1 의 값이 없습니다.").arg(name));
            return false;
        }
        binds.append(dialect_.bindValue(v));
    }
    if (!q.prepare(ns.text)) {
        failOn(q.lastError());
        return false;
    }
    // Bound by position, as the names were already replaced in ns.text.
    for (const QVariant& v : binds) q.addBindValue(v);
    return true;
}

bool Connection::holdsTable(const QString& name) const
{
    QSqlDatabase db = database();
    // A closed connection answers false, the same as a missing table.
    if (!db.isOpen()) return false;
    // Qt's drivers list the tables of the connected database only (SQLite: main).
    const QStringList names = db.tables(QSql::Tables) + db.tables(QSql::Views);
    for (const QString& t : names)
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int Connection::execute(const QString& statement, const Lookup& values)
{
    rowsAffected_ = 0;
    // The engine's way is taken where it exists. Whether it does is settled once the connection is
    // open, so an open connection keeps to one of the two ways and both can share preparedText_
    // and preparedNames_.
    if (sqlite3* e = engine()) return executeOnEngine(e, statement, &values, nullptr);
    QSqlDatabase db = database();
    if (!db.isOpen()) return fail(QStringLiteral("연결이 열려 있지 않습니다."));
    if (!prepared_ || preparedText_ != statement) {
        // The old query goes before the new one is tried. If that fails, prepared_ stays null and
        // the next call prepares again, whatever preparedText_ still says.
        prepared_.reset();
        auto q = std::make_unique<QSqlQuery>(db);
        if (!prepare(*q, statement, values)) return Failed;
        if (!q->exec()) return failOn(q->lastError());
        // The driver gives -1 when it does not know the count; that becomes 0.
        rowsAffected_ = std::max(0, q->numRowsAffected());
        // Frees the result but keeps the statement prepared, so it can run again with other
        // values.
        q->finish();
        // The statement is kept only after it ran once without error.
        preparedText_ = statement;
        preparedNames_ = parseNamed(statement).names;
        prepared_ = std::move(q);
        succeeded();
        return Done;
    }
    // The same statement again: only its values are bound anew.
    ++statements_;
    QSqlQuery& q = *prepared_;
    for (int i = 0; i < preparedNames_.size(); ++i) {
        const QVariant v = values ? values(preparedNames_[i]) : QVariant();
        // Returns before anything runs. The prepared query can stay, because the next call binds
        // all its values anew.
        if (!v.isValid()) return fail(QStringLiteral("매개변수 ?%1 의 값이 없습니다.").arg(preparedNames_[i]));
        q.bindValue(i, dialect_.bindValue(v));
    }
    if (!q.exec()) {
        // The error is copied first, since q refers to the query that the next line destroys.
        const QSqlError e = q.lastError();
        prepared_.reset();
        return failOn(e);
    }
    rowsAffected_ = std::max(0, q.numRowsAffected());
    q.finish();
    succeeded();
    return Done;
}

// ---- execute on the SQLite engine itself
//
// Qt's driver binds each value through a placeholder name it makes anew and copies the
// values twice per run; a statement repeated row after row (an upload's rows) spends
// more there than in the engine. Here the values go to the engine's statement directly,
// with the same conversions (the dialect's, an exact decimal as its text) and the same
// error texts as the driver gives.

namespace {

// Decimal::toString() into a buffer, without a QString: "-12.50", "0.05", "3".
int decimalText(const Decimal& d, char* out)
{
    const std::int64_t units = d.units();
    const bool neg = units < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit number, whose positive
    // value does not fit a signed one.
    std::uint64_t u = neg ? 0 - std::uint64_t(units) : std::uint64_t(units);
    char digits[24];
    int n = 0;
    // The digits are collected from the last to the first; the loop runs at least once, so zero
    // gives one digit.
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    // Zeros are added until one digit stands before the point. Units 5 at scale 2 give the digits
    // 5, 0, 0, which written backwards with the point after index 2 are "0.05".
    const int scale = d.scale();
    while (n <= scale) digits[n++] = '0';  // a digit before the point
    int len = 0;
    if (neg && units != 0) out[len++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        out[len++] = digits[i];
        if (i == scale && scale > 0) out[len++] = '.';
    }
    return len;
}

QSqlError engineError(sqlite3* engine, const char* what, QSqlError::ErrorType type, int rc)
{
    // sqlite3_errmsg describes the latest engine call, so this must be called before another call
    // on the connection replaces the message.
    return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(engine)), type, QString::number(rc));
}

// A text as UTF-8 (the file's encoding, so the engine stores it without converting);
// a short one in a buffer on the stack. A lone surrogate goes as UTF-16, as the driver sends it.
int bindText(sqlite3_stmt* st, int at, const QString& t)
{
    char small[512];
    // One UTF-16 unit needs at most three bytes of UTF-8, so up to 170 units (510 bytes) fit the
    // buffer and the loop below needs no bounds check.
    if (t.size() * 3 > qsizetype(sizeof small)) {
        const QByteArray u = t.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes at once; u is gone when this function
        // returns.
        return sqlite3_bind_text(st, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    int n = 0;
    const QChar* p = t.constData();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = p[i].unicode();
        if (c < 0x80) {
            small[n++] = char(c);
        } else if (c < 0x800) {
            small[n++] = char(0xC0 | (c >> 6));
            small[n++] = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Any surrogate, paired or not, sends the whole text from its start as UTF-16; what
            // was already written to the buffer is dropped.
            return sqlite3_bind_text16(st, at, p, int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        } else {
            // Three bytes for the rest of the basic plane, which includes Hangul: U+AC00 becomes
            // EA B0 80.
            small[n++] = char(0xE0 | (c >> 12));
            small[n++] = char(0x80 | ((c >> 6) & 0x3F));
            small[n++] = char(0x80 | (c & 0x3F));
        }
    }
    return sqlite3_bind_text(st, at, small, n, SQLITE_TRANSIENT);
}

// One value, as the driver binds what the dialect gives.
int bindOnEngine(sqlite3_stmt* st, int at, const QVariant& v)
{
    // Tested before the type, as a null of a number type would otherwise be stored as 0 and a null
    // text as an empty one.
    if (v.isNull()) return sqlite3_bind_null(st, at);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(st, at, v.toInt());
    case QMetaType::UInt:
    // An unsigned int goes as 64 bits, so that values above the signed 32-bit range stay positive.
    case QMetaType::LongLong: return sqlite3_bind_int64(st, at, v.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(st, at, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: return bindText(st, at, *static_cast<const QString*>(v.constData()));
    default: return bindText(st, at, v.toString());
    }
}

}  // namespace

sqlite3* Connection::engine()
{
    // The answer is kept, a null one too, so that the look-up is not repeated for each row.
    if (engineLooked_) return engine_;
    QSqlDatabase db = database();
    if (!db.isOpen()) return nullptr;  // looked up again once it is open
    engineLooked_ = true;
    if (db.driverName() != u"QSQLITE" || !dialect_.isSqlite()) return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver hands its handle out in a QVariant; the type name is checked before the cast,
    // since a wrong type here would be read as a pointer.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) engine_ = *static_cast<sqlite3* const*>(h.constData());
    return engine_;
}

void Connection::dropEngineStatement()
{
    // The text is cleared together with the statement, so that a stale text cannot stand for a
    // statement that no longer exists.
    if (engineStatement_) sqlite3_finalize(engineStatement_);
    engineStatement_ = nullptr;
    preparedText_.clear();
    preparedNames_.clear();
}

int Connection::executeRow(const QString& statement, const std::vector<QVariant>& values)
{
    rowsAffected_ = 0;
    if (sqlite3* e = engine()) return executeOnEngine(e, statement, nullptr, &values);
    // The driver's way asks for the values name by name, in the statement's order.
    size_t next = 0;
    return execute(statement, [&](const QString&) { return next < values.size() ? values[next++] : QVariant(); });
}

int Connection::executeOnEngine(sqlite3* engine, const QString& statement, const Lookup* named,
                                const std::vector<QVariant>* positional)
{
    // One of named and positional is given, the other is null. positional is looked at first, so
    // that a row of values needs no look-up by name.
    ++statements_;
    if (!engineStatement_ || preparedText_ != statement) {
        dropEngineStatement();
        const NamedStatement ns = parseNamed(statement);
        if (!ns.ok()) return fail(ns.error);
        const QByteArray text = ns.text.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        // Prepares the first statement only and sets tail to what follows it. tail points into
        // text, which therefore has to live until the check below.
        const int rc = sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &st, &tail);
        if (rc != SQLITE_OK) {
            // After a failed prepare st is null and finalizing null does nothing, so the engine's
            // message is still there for the next line.
            sqlite3_finalize(st);
            return failOn(engineError(engine, "Unable to execute statement", QSqlError::StatementError, rc));
        }
        // Blanks after the first statement are accepted; anything else is refused, since it would
        // be left out without notice.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(st);
            return failOn(QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                                    QSqlError::StatementError, QString::number(SQLITE_MISUSE)));
        }
        if (!st) {  // only blanks or a comment
            succeeded();
            return Done;
        }
        // Without this check a parameter that has no name in the list would stay unbound, and
        // SQLite would take it as NULL.
        if (sqlite3_bind_parameter_count(st) != int(ns.names.size())) {
            sqlite3_finalize(st);
            return failOn(QSqlError(QString(), QStringLiteral("Parameter count mismatch"), QSqlError::StatementError));
        }
        // Stored only once all checks have passed, so a kept statement has a name for each
        // parameter.
        engineStatement_ = st;
        preparedText_ = statement;
        preparedNames_ = ns.names;
    }
    sqlite3_stmt* st = engineStatement_;
    // SQLite refuses to bind to a statement that has been stepped and not reset. On a fresh
    // statement this does nothing.
    sqlite3_reset(st);
    char number[48];
    for (int i = 0; i < preparedNames_.size(); ++i) {
        const QVariant v = positional ? (size_t(i) < positional->size() ? (*positional)[size_t(i)] : QVariant())
                                      : (*named ? (*named)(preparedNames_[i]) : QVariant());
        if (!v.isValid()) return fail(QStringLiteral("매개변수 ?%1 의 값이 없습니다.").arg(preparedNames_[i]));
        int rc;
        // A decimal goes as its exact text, past the dialect and without a QString. Parameter
        // numbers start at 1 in the engine and at 0 in the list of names.
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
            const int len = decimalText(*static_cast<const Decimal*>(v.constData()), number);
            rc = sqlite3_bind_text(st, i + 1, number, len, SQLITE_TRANSIENT);
        } else {
            rc = bindOnEngine(st, i + 1, dialect_.bindValue(v));
        }
        if (rc != SQLITE_OK) {
            // The message is read before the statement is dropped. Dropping it makes the next call
            // prepare anew instead of running with half of its values bound.
            const QSqlError e = engineError(engine, "Unable to bind parameters", QSqlError::StatementError, rc);
            dropEngineStatement();
            return failOn(e);
        }
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        // The count is that of the latest INSERT, UPDATE or DELETE on the connection, so it has a
        // meaning only after one of these.
        rowsAffected_ = std::max(0, sqlite3_changes(engine));
        // After SQLITE_ROW the statement is still active and would hold its lock on the file; the
        // reset ends it and leaves it ready for the next values.
        sqlite3_reset(st);
        succeeded();
        return Done;
    }
    // The error is taken first, then the statement is given up, so that a later call starts from a
    // newly prepared one.
    const QSqlError e = engineError(engine, "Unable to fetch row", QSqlError::ConnectionError, rc);
    dropEngineStatement();
    return failOn(e);
}

namespace {
// Declared here because select stands before the column helpers that these two are built from.
sqlite3_stmt* sqliteStatement(const QSqlQuery& q);
std::unique_ptr<tables::MemoryCursor> cursorFromStatement(QSqlQuery& q, sqlite3_stmt* st, int* failed);
}  // namespace

int Connection::select(const QString& statement, const Lookup& values, std::unique_ptr<tables::MemoryCursor>& out)
{
    QSqlDatabase db = database();
    if (!db.isOpen()) return fail(QStringLiteral("연결이 열려 있지 않습니다."));
    // Reading uses a query of its own, so the statement kept by execute stays prepared between two
    // reads. out is set only when all rows were read.
    QSqlQuery q(db);
    // Forward only spares the driver its own store of rows. It also suits cursorFromStatement,
    // which steps the statement without the driver knowing.
    q.setForwardOnly(true);
    // SQLite gives numbers as numbers (their column scale comes from the declared
    // type); ODBC gives exact decimals as text.
    q.setNumericalPrecisionPolicy(nativeSqlite() ? QSql::LowPrecisionDouble : QSql::HighPrecision);
    if (!prepare(q, statement, values)) return Failed;
    if (!q.exec()) return failOn(q.lastError());
    try {
        // On Qt's SQLite driver the rows are read from the engine's statement itself.
        sqlite3_stmt* st = nativeSqlite() ? sqliteStatement(q) : nullptr;
        if (!st) {
            out = cursorFromQuery(q);
        } else {
            int rc = SQLITE_OK;
            std::unique_ptr<tables::MemoryCursor> rows = cursorFromStatement(q, st, &rc);
            // A step that fails halfway discards the rows read so far, so that a caller does not
            // take a part for the whole.
            if (!rows)
                return failOn(QSqlError(QStringLiteral("Unable to fetch row"),
                                        QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))),
                                        QSqlError::ConnectionError, QString::number(rc)));
            out = std::move(rows);
        }
    } catch (const tables::Error& e) {
        // Numbers that do not fit are thrown by the column conversions. They end here as an
        // ordinary failure of the handle, with label and mask.
        return fail(e.message());
    } catch (const DecimalOverflow&) {
        return fail(QStringLiteral("숫자가 너무 크거나 소수 자리가 너무 많습니다."));
    }
    succeeded();
    return Done;
}

int Connection::call(const QString& procedure, const QVariantList& args)
{
    if (dialect_.isSqlite()) {
        // SQLite has no stored procedures: the dialect looks up a function by name, which runs on
        // this connection. If it returns something other than Done, the error it left is kept.
        const Dialect::Procedure* fn = dialect_.procedure(procedure);
        if (!fn) return fail(QStringLiteral("프로시저 %1 가 없습니다.").arg(procedure));
        int r = (*fn)(*this, args);
        if (r == Done) succeeded();
        return r;
    }
    QVariantMap values;
    // The arguments are named from 1, so args[0] becomes p1; execute then looks them up by these
    // names.
    for (int i = 0; i < args.size(); ++i) values.insert(QStringLiteral("p%1").arg(i + 1), args[i]);
    return execute(dialect_.execStatement(procedure, int(args.size())), values);
}

bool Connection::changedElsewhere()
{
    if (!dialect_.isSqlite()) return false;
    std::unique_ptr<tables::MemoryCursor> r;
    // data_version changes when another connection commits to the file and not by this
    // connection's own commits. If it cannot be read the answer is true, so that a caller reloads
    // rather than trusts old rows.
    if (select(QStringLiteral("PRAGMA data_version"), QVariantMap{}, r) != Done || r->eof()) return true;
    const qint64 now = r->integer(u"data_version");
    const bool changed = now != dataVersion_;
    // The new number is remembered, so one change is reported once: 5 then 7 answers true, a
    // second 7 answers false.
    dataVersion_ = now;
    return changed;
}

bool Connection::begin()
{
    // On SQLite the write lock is taken at once, so that a number read inside the
    // transaction cannot be taken by another station before the row is stored.
    if (nativeSqlite()) {
        // Sent as a plain statement, because the write lock needs a form of BEGIN that the dialect
        // supplies. commit and rollback must take the same way for such a transaction.
        const bool ok = execute(dialect_.beginWriteStatement()) == Done;
        --statements_;  // transaction control is not counted
        return ok;
    }
    QSqlDatabase db = database();
    if (db.transaction()) return true;
    failOn(db.lastError());
    return false;
}

bool Connection::commit()
{
    if (nativeSqlite()) {
        // If another station's lock makes COMMIT fail, SQLite keeps the transaction open; the
        // caller then has to try again or roll back.
        const bool ok = execute(QStringLiteral("COMMIT")) == Done;
        --statements_;
        return ok;
    }
    QSqlDatabase db = database();
    if (db.commit()) return true;
    failOn(db.lastError());
    return false;
}

bool Connection::rollback()
{
    // The error that led to the rollback stays the handle's last error.
    const QString why = lastError_;
    // A successful ROLLBACK passes through succeeded, which clears text and kind, so both are
    // saved before and put back after. If the rollback itself fails, its own error stays instead.
    const Failure kind = failure_;
    if (nativeSqlite()) {
        const bool ok = execute(QStringLiteral("ROLLBACK")) == Done;
        --statements_;
        if (!ok) return false;
        lastError_ = why;
        failure_ = kind;
        return true;
    }
    QSqlDatabase db = database();
    // This way does not touch the stored error when it succeeds, so nothing has to be put back.
    if (db.rollback()) return true;
    failOn(db.lastError());
    return false;
}

// ---------------------------------------------------------------- registry

namespace {

// The same five seconds as the driver's busy time-out, but polled in short random
// steps: SQLite's own handler sleeps up to 100 ms at a time, so under several
// stations writing at once one of them could miss every free moment.
constexpr int kBusyWaitMs = 5000;

int busyStep(void* since, int count)
{
    // SQLite calls this again and again while a lock is held, with count at 0 for the first call
    // of a wait, which restarts the clock. Returning 0 gives up and the statement fails as busy; 1
    // makes the engine try again.
    auto* clock = static_cast<QElapsedTimer*>(since);
    if (count == 0) clock->start();
    if (clock->elapsed() >= kBusyWaitMs) return 0;
    // Between 0.1 and 2 milliseconds. The random length keeps stations that wait for the same lock
    // from trying in step with one another.
    QThread::usleep(ulong(QRandomGenerator::global()->bounded(100, 2000)));
    return 1;
}

}  // namespace

void Connection::waitInShortSteps(QSqlDatabase& db)
{
    if (db.driverName() != u"QSQLITE") return;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    if (!handle) return;
    // A connection has one busy handler, so this replaces the one the driver set for its time-out,
    // and must come after the open. The clock belongs to the Connection, which closes the database
    // in its destructor, so the pointer does not outlive it.
    sqlite3_busy_handler(handle, busyStep, &busyClock_);
}

Connections::~Connections() { disconnectAll(); }

int Connections::connect(const ConnectionSpec& spec)
{
    // Qt's connection names are shared by the whole process, so the serial is too: two Connections
    // objects may both have a handle 1 and still get different names.
    static QAtomicInt serial;
    const int handle = next_++;
    const QString name = QStringLiteral("sql-%1-%2").arg(serial.fetchAndAddRelaxed(1)).arg(handle);
    auto c = std::make_unique<Connection>(handle, spec, name);
    // Copied because the connection is destroyed before the error text is masked.
    const QString secret = c->secret_;
    QString error;
    if (!c->addDriver(&error)) {
        c.reset();
        lastError_ = maskSecret(error, secret);
        return Failed;
    }
    {
        // A block of its own, so that this copy is gone before c.reset() further down removes the
        // connection from Qt.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.setDatabaseName(spec.target);
        if (spec.kind == ConnectionSpec::Kind::Sqlite) {
            // A station waits a moment for another one's write instead of failing at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            // Found out before the open, to give a clear message in place of the engine's general
            // one.
            if (QFileInfo(spec.target).isDir()) error = QStringLiteral("%1 은 폴더입니다.").arg(spec.target);
        }
        if (error.isEmpty() && !db.open()) error = errorLines(db.lastError());
        if (error.isEmpty() && spec.kind == ConnectionSpec::Kind::Sqlite) {
            // SQLite opens a file without reading it. This query reads the header, so a file that
            // is no database fails at connect and not at the first statement.
            QSqlQuery pragma(db);
            if (!pragma.exec(QStringLiteral("PRAGMA schema_version"))) error = errorLines(pragma.lastError());
            else c->waitInShortSteps(db);
        }
        // The connection string is not kept on the open connection.
        db.setDatabaseName(QString());
    }
    if (!error.isEmpty()) {
        QString label = spec.label.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(spec.label);
        // A failed connect has no handle to ask, so its text goes to the registry's own last
        // error.
        lastError_ = maskSecret(label + error, secret);
        c.reset();
        return Failed;
    }
    // From here the map owns the connection. The object itself stays in place when the map
    // changes, which the busy handler's pointer to its clock needs.
    open_.emplace(handle, std::move(c));
    return handle;
}

// Destroying the Connection closes it; pointers taken from connection() for this handle must not
// be used after this. An unknown handle is ignored.
void Connections::disconnect(int handle) { open_.erase(handle); }

void Connections::disconnectAll() { open_.clear(); }

Connection* Connections::connection(int handle) const
{
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second.get();
}

QList<int> Connections::handles() const
{
    QList<int> h;
    for (const auto& [k, v] : open_) h.append(k);
    return h;
}

QString Connections::lastError(int handle) const
{
    Connection* c = connection(handle);
    // For a handle that is not open, Failed included, this gives the last error of the registry,
    // set by a failed connect or by notOpen.
    return c ? c->lastError() : lastError_;
}

int Connections::notOpen(int handle)
{
    lastError_ = QStringLiteral("연결되지 않은 핸들입니다: %1").arg(handle);
    return Failed;
}

int Connections::execute(int handle, const QString& statement, const Lookup& values)
{
    // The text of a failure lies with the connection when the handle is open and with the registry
    // when it is not; lastError looks in the same order.
    Connection* c = connection(handle);
    return c ? c->execute(statement, values) : notOpen(handle);
}

int Connections::select(int handle, const QString& statement, const Lookup& values,
                        std::unique_ptr<tables::MemoryCursor>& out)
{
    Connection* c = connection(handle);
    return c ? c->select(statement, values, out) : notOpen(handle);
}

// ---------------------------------------------------------------- results

namespace {

// Unknown is the state of a column without a declared type in which only NULLs were seen so far.
enum class Kind { Unknown, Text, Integer, Number, Date, DateTime, Logical, Memo };

struct Column {
    QString name;
    Kind kind = Kind::Unknown;
    bool declared = false;  // kind fixed by the column's type, not by its values
    int precision = -1;     // digits, where the driver gives them
    int scale = -1;         // decimals, where the driver gives them
};

Kind kindOfValue(const QVariant& v)
{
    // A NULL says nothing about its column, so merge lets the other values decide.
    if (v.isNull()) return Kind::Unknown;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Number;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QDateTime: return Kind::DateTime;
    case QMetaType::Bool: return Kind::Logical;
    case QMetaType::QByteArray: return Kind::Memo;
    default: return Kind::Text;
    }
}

Kind merge(Kind a, Kind b)
{
    // Folds the kinds of a column's values one by one: Integer, NULL, Number gives Number. Other
    // mixtures, also Date with DateTime, become Text, and Text stays Text from then on.
    if (a == Kind::Unknown) return b;
    if (b == Kind::Unknown || a == b) return a;
    if ((a == Kind::Integer && b == Kind::Number) || (a == Kind::Number && b == Kind::Integer)) return Kind::Number;
    return Kind::Text;
}

void fromDeclaredType(Column& c, const char* decl)
{
    // SQLite gives no declared type for an expression, and a column may be declared without one;
    // the values decide there.
    if (!decl) return;
    const QString t = QString::fromUtf8(decl).trimmed().toLower();
    if (t.isEmpty()) return;
    c.declared = true;
    // The order of the tests counts: datetime has to come before date, which it also starts with.
    // A type that matches none is set back to undeclared at the end.
    if (t.contains(u"int")) c.kind = Kind::Integer;
    else if (t.contains(u"char") || t.contains(u"text") || t.contains(u"clob")) c.kind = Kind::Text;
    else if (t.startsWith(u"datetime") || t.startsWith(u"timestamp")) c.kind = Kind::DateTime;
    else if (t.startsWith(u"date")) c.kind = Kind::Date;
    else if (t.startsWith(u"bool") || t == u"bit" || t.startsWith(u"logical")) c.kind = Kind::Logical;
    else if (t.startsWith(u"numeric") || t.startsWith(u"decimal") || t.startsWith(u"money")) {
        c.kind = Kind::Number;
        static const QRegularExpression ps(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))"));
        QRegularExpressionMatch m = ps.match(t);
        if (m.hasMatch()) {
            // numeric(10,2) gives 10 and 2, numeric(10) gives 10 and 0. Without brackets both stay
            // at -1 and the places are found from the values.
            c.precision = m.captured(1).toInt();
            c.scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        }
    } else if (t.startsWith(u"real") || t.startsWith(u"float") || t.startsWith(u"double")) c.kind = Kind::Number;
    else if (t == u"blob") c.kind = Kind::Memo;
    else c.declared = false;
}

void fromField(Column& c, const QSqlField& f)
{
    c.declared = true;
    switch (f.metaType().id()) {
    case QMetaType::Bool: c.kind = Kind::Logical; break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar: c.kind = Kind::Integer; break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = Kind::Number;
        // SQL_NUMERIC and SQL_DECIMAL carry their places; floats do not.
        if (f.typeID() == 2 || f.typeID() == 3) {
            // -1 stands for not known here as well, and makes the later steps work out places and
            // width from the values.
            c.scale = f.precision() >= 0 ? f.precision() : -1;
            c.precision = f.length() > 0 ? f.length() : -1;
        }
        break;
    case QMetaType::QDate: c.kind = Kind::Date; break;
    case QMetaType::QDateTime: c.kind = Kind::DateTime; break;
    case QMetaType::QByteArray: c.kind = Kind::Memo; break;
    default: c.kind = Kind::Text; break;
    }
}

[[noreturn]] void numberTooLarge(const QString& text)
{
    // Leaves the conversion by an exception, which select turns into a failure; a direct caller of
    // cursorFromQuery has to catch it.
    throw tables::Error(QStringLiteral("숫자가 너무 큽니다: %1").arg(text));
}

Decimal toDecimal(const QVariant& v, int scale)
{
    // scale is the number of places of the column, or -1 where it is not known. Numbers other than
    // doubles are returned with their own places, which the caller rounds.
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return Decimal(v.toLongLong(), 0);
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0, 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        // The decimal the double stands for (1.005, not the binary value just below it),
        // rounded to the column's places.
        double d = v.toDouble();
        // A decimal holds its units in 64 bits, up to about 9.22e18. At 2 places the limit for the
        // value is therefore 9e16; with unknown places 6 are assumed.
        if (std::isfinite(d) && std::fabs(d) * std::pow(10.0, scale >= 0 ? scale : 6) >= 9e18)
            numberTooLarge(QString::number(d, 'g', 17));
        bool ok = false;
        // If the 15-digit text cannot be parsed as a decimal, the conversion from the double
        // itself takes over.
        Decimal r = Decimal::parse(QString::number(d, 'g', 15), &ok);
        if (scale >= 0) return ok ? r.rounded(scale) : Decimal::fromDouble(d, scale);
        return ok ? r : Decimal::fromDouble(d, 6);
    }
    default: {
        bool ok = false;
        QString s = v.toString();
        // Exact decimal text as the drivers give it: more whole digits than a decimal holds
        // are refused, places beyond 18 digits in all dropped.
        static const QRegularExpression exact(QStringLiteral(R"(^\s*([-+]?)0*(\d*)(?:\.(\d*))?\s*$)"));
        const QRegularExpressionMatch m = exact.match(s);
        // Leading zeros are left out of the groups, so 000123.45 gives 123 and 45 and the zeros do
        // not count as digits. For "0" both groups are empty and the plain parse below handles it.
        if (m.hasMatch() && (m.capturedLength(2) > 0 || m.capturedLength(3) > 0)) {
            if (m.capturedLength(2) > 18) numberTooLarge(s.trimmed());
            // Whole digits and places together are cut to 18: with 16 whole digits two places
            // remain. "-.5" gets a zero before the point and becomes "-0.5".
            const QString cut = m.captured(1) + (m.capturedLength(2) ? m.captured(2) : QStringLiteral("0")) + u'.' +
                                m.captured(3).left(18 - m.capturedLength(2));
            Decimal r = Decimal::parse(cut, &ok);
            if (ok) return r;
        }
        Decimal r = Decimal::parse(s, &ok);
        if (ok) return r;
        // Last try, for texts such as those with an exponent. What is no number at all ends as a
        // default Decimal and not as an error.
        double d = s.trimmed().toDouble(&ok);
        return ok ? Decimal::fromDouble(d, scale >= 0 ? scale : 6) : Decimal();
    }
    }
}

QDate toDate(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    QString s = v.toString().trimmed();
    // For each form only as many characters as it has are looked at, so a time after the date does
    // not disturb. Text that fits none gives an invalid date.
    for (const char* fmt : {"yyyy-MM-dd", "yyyy.MM.dd", "yyyyMMdd", "yyyy/MM/dd"}) {
        QDate d = QDate::fromString(s.left(qsizetype(qstrlen(fmt))), QLatin1String(fmt));
        if (d.isValid()) return d;
    }
    return {};
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString().trimmed();
    s.replace(u'T', u' ');
    // Here the whole text must fit a form, so the longer ones are tried first; a date alone
    // becomes midnight.
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime d = QDateTime::fromString(s, QLatin1String(fmt));
        if (d.isValid()) return d;
    }
    return {};
}

bool toLogical(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        // The listed spellings are true in either case of letters; other text, the empty one
        // included, is false.
        QString s = v.toString().trimmed().toUpper();
        return s == u"1" || s == u"T" || s == u"Y" || s == u".T." || s == u"TRUE";
    }
    return v.toBool();
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    if (!r) return nullptr;
    QVariant h = r->handle();
    // Null for other drivers, which callers take as a sign to read through the query. The
    // statement still belongs to q and must not be finalized.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// Sets the field from the column and converts the values read to its type (the
// cursor's own conversion to the field follows).
tables::Field finishColumn(Column& c, std::vector<QVariant>& values)
{
    // A column that held nothing but NULLs becomes a text field of width 1.
    if (c.kind == Kind::Unknown) c.kind = Kind::Text;
    tables::Field f;
    f.name = c.name;
    switch (c.kind) {
    case Kind::Unknown:
    case Kind::Text: {
        int w = 1;
        for (QVariant& v : values) {
            QString s = v.isNull() ? QString() : v.toString();
            w = std::max(w, cp949::width(s));
            v = s;
        }
        // One text wider than 254 makes the whole column a memo, whose width is fixed at 10.
        f.type = w > 254 ? tables::FieldType::Memo : tables::FieldType::Character;
        f.width = w > 254 ? 10 : w;
        break;
    }
    case Kind::Memo:
        f.type = tables::FieldType::Memo;
        f.width = 10;
        for (QVariant& v : values) v = v.isNull() ? QString() : v.toString();
        break;
    case Kind::Integer:
    case Kind::Number: {
        int scale = c.kind == Kind::Integer ? 0 : c.scale;
        std::vector<Decimal> numbers;
        numbers.reserve(values.size());
        // NULLs are not counted, so a column without values keeps -1 and can be told from one
        // whose values have no places.
        int seen = -1;
        for (const QVariant& v : values) {
            Decimal d = v.isNull() ? Decimal() : toDecimal(v, scale);
            if (!v.isNull()) seen = std::max(seen, d.scale());
            numbers.push_back(d);
        }
        // Unknown places become the most that any value has, at most 9, or 2 when there is no
        // value to go by.
        if (scale < 0) scale = seen < 0 ? 2 : std::min(seen, 9);
        // Sign and point included; no wider than a table's number field unless a value is.
        int w = c.precision > 0 ? std::min(20, c.precision + (scale > 0 ? 1 : 0) + 1) : (c.kind == Kind::Integer ? 11 : 20);
        // A precision of 10 with 2 places starts at 10 + 1 for the point + 1 for the sign = 12.
        // The loop brings the values to the common places and widens the field where a value needs
        // more.
        for (size_t k = 0; k < values.size(); ++k) {
            numbers[k] = numbers[k].rounded(scale);
            w = std::max(w, int(numbers[k].toString(scale).size()));
            values[k] = QVariant::fromValue(numbers[k]);
        }
        f.type = tables::FieldType::Numeric;
        f.width = w;
        f.decimals = scale;
        break;
    }
    case Kind::Date:
        f.type = tables::FieldType::Date;
        f.width = 8;
        // Text that is no date becomes an invalid QDate, so it does not stop the read.
        for (QVariant& v : values) v = toDate(v);
        break;
    case Kind::DateTime:
        f.type = tables::FieldType::DateTime;
        f.width = 8;
        for (QVariant& v : values) v = toDateTime(v);
        break;
    case Kind::Logical:
        f.type = tables::FieldType::Logical;
        f.width = 1;
        for (QVariant& v : values) v = toLogical(v);
        break;
    }
    return f;
}

std::vector<Column> columnsOf(const QSqlRecord& rec, sqlite3_stmt* stmt)
{
    const int n = rec.count();
    std::vector<Column> cols(n);
    for (int i = 0; i < n; ++i) {
        // Through ODBC a name that is not ASCII can come back with NULs and stray characters
        // behind it (the driver gives its length in bytes, which Qt takes as characters):
        // a column name ends at its first NUL.
        QString name = rec.fieldName(i);
        if (const qsizetype nul = name.indexOf(QChar(u'\0')); nul >= 0) name.truncate(nul);
        // A column without a name is called by its position from 1, so the third becomes EXP_3.
        cols[i].name = name.isEmpty() ? QStringLiteral("EXP_%1").arg(i + 1) : name;
        // The engine's declared type is preferred where there is a statement, as it also carries
        // the places of a numeric column.
        if (stmt) fromDeclaredType(cols[i], sqlite3_column_decltype(stmt, i));
        else fromField(cols[i], rec.field(i));
    }
    return cols;
}

// ---- rows read straight from an SQLite statement

// One cell of the statement's current row. Qt opens its SQLite connections without a
// mutex of their own; there the cell's value is read directly, one engine call for
// all that is asked of it rather than one call (and its checks) per question.
class Cell {
public:
    // A Cell speaks of the row the statement stands on and must not be used after the next step.
    Cell(sqlite3_stmt* st, int i, bool direct) : st_(st), i_(i), v_(direct ? sqlite3_column_value(st, i) : nullptr) {}
    int type() const { return v_ ? sqlite3_value_type(v_) : sqlite3_column_type(st_, i_); }
    const char* text() const
    {
        // The pointer belongs to the engine and holds until the next step or conversion of this
        // cell. Ask for it before bytes(), which then gives the length of this text.
        return reinterpret_cast<const char*>(v_ ? sqlite3_value_text(v_) : sqlite3_column_text(st_, i_));
    }
    int bytes() const { return v_ ? sqlite3_value_bytes(v_) : sqlite3_column_bytes(st_, i_); }
    // The text as the driver converts it (after this, text() must be asked again).
    QString text16() const
    {
        const void* t = v_ ? sqlite3_value_text16(v_) : sqlite3_column_text16(st_, i_);
        const int n = v_ ? sqlite3_value_bytes16(v_) : sqlite3_column_bytes16(st_, i_);
        // The engine counts bytes, QString counts units of two bytes. The text is copied, so it
        // stays after the next step.
        return QString(static_cast<const QChar*>(t), n / qsizetype(sizeof(QChar)));
    }
    qint64 int64() const { return v_ ? sqlite3_value_int64(v_) : sqlite3_column_int64(st_, i_); }
    double real() const { return v_ ? sqlite3_value_double(v_) : sqlite3_column_double(st_, i_); }

    // The cell as Qt's SQLite driver gives it (numbers as doubles).
    QVariant driverValue() const
    {
        switch (type()) {
        case SQLITE_BLOB: {
            const void* data = v_ ? sqlite3_value_blob(v_) : sqlite3_column_blob(st_, i_);
            return QByteArray(static_cast<const char*>(data), bytes());
        }
        case SQLITE_INTEGER: return qint64(int64());
        case SQLITE_FLOAT: return real();
        // Null but valid, as the driver gives it; kindOfValue takes it as Unknown.
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        default: return text16();
        }
    }

private:
    sqlite3_stmt* st_;
    int i_;
    sqlite3_value* v_;
};

// Plain ASCII is the same in Latin-1 and UTF-8, which lets readText skip the conversion to UTF-16.
// The cast is needed where char is signed.
bool isAscii(const char* bytes, int n)
{
    for (int k = 0; k < n; ++k)
        if (static_cast<unsigned char>(bytes[k]) >= 0x80) return false;
    return true;
}

// The decimal toDecimal gives a double, without text, where the double stands for a
// decimal of at most 15 digits and 6 places (any such decimal is what the double
// prints as at 15 digits). False where that does not hold.
bool shortDecimal(double d, Decimal* out)
{
    if (d == 0) {
        *out = Decimal(0, 0);
        return true;
    }
    const double a = std::fabs(d);
    // Written with a negation so that NaN is refused too. Outside this range the 15-digit text may
    // have an exponent, and toDecimal has to decide.
    if (!(a >= 1e-4 && a < 1e15)) return false;
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    // Tries the fewest places first. For 12.5 the rounded 12 is not equal, then 125 / 10 is, which
    // gives units 125 at 1 place.
    for (int k = 0; k < 7; ++k) {
        const double units = std::nearbyint(d * kPowers[k]);
        // More than 15 digits can no longer be told from the 15-digit text, and further places
        // only make the number longer.
        if (std::fabs(units) >= 1e15) return false;
        if (units / kPowers[k] == d) {
            *out = Decimal(std::int64_t(units), k);
            return true;
        }
    }
    return false;
}

// A date in the stored form yyyy-mm-dd; false for anything else.
bool isoDate(const char* t, int n, QDate* out)
{
    // The length is tested first, since the positions below are read without further checks.
    if (n != 10 || t[4] != '-' || t[7] != '-') return false;
    auto digits = [&](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            if (t[k] < '0' || t[k] > '9') return -1;
            v = v * 10 + (t[k] - '0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0) return false;
    // Digits in the right places can still be no date, such as a month 13; the caller then goes on
    // to toDate.
    const QDate date(y, m, d);
    if (!date.isValid()) return false;
    *out = date;
    return true;
}

// Characters of d.toString() for a value already at its places.
int textLength(const Decimal& d)
{
    // Has to agree with the text made by toString, as the width of the field comes from it. Units
    // -5 at 2 places: one digit, raised to 3, plus the point is 4, plus the sign is 5, as in
    // "-0.05".
    const std::uint64_t u = d.units() < 0 ? 0 - std::uint64_t(d.units()) : std::uint64_t(d.units());
    int digits = 1;
    for (std::uint64_t x = u; x >= 10; x /= 10) ++digits;
    int n = digits;
    if (d.scale() > 0) n = std::max(digits, d.scale() + 1) + 1;
    if (d.units() < 0) ++n;
    return n;
}

// With is_transparent the map can be searched by a view of the engine's bytes, so a text already
// known costs no new string.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One column of a statement read straight into the type it ends in.
struct ColumnReader {
    // Values keeps driver values until the end; the others convert while reading and apply only to
    // columns with a declared type.
    enum class How { Values, Text, Number, Date };
    How how = How::Values;
    std::vector<QVariant> values;  // Values: as the driver gives them, later in the field's type
    // Text: each distinct text once, by its bytes as stored; a row holds its number.
    // Entry 0 is the empty text (and NULL).
    std::vector<std::uint32_t> ids;
    // Starts with the empty text, so that number 0 is right for NULL and empty cells without a
    // look-up.
    std::vector<QString> distinct{QString()};
    std::vector<QVariant> cells;   // the distinct texts in the field's type
    std::unordered_map<std::string, std::uint32_t, BytesHash, std::equal_to<>> idOf;
    // Points to a key inside idOf. The map does not move its keys when it grows, so the pointer
    // holds until idOf is cleared in finish.
    const std::string* lastBytes = nullptr;
    std::uint32_t lastId = 0;
    int width = 1;
    std::vector<Decimal> numbers;
    int scale = -1;                // places of the reading conversion, later of the field
    double power = 1;              // a double times this at 9e18 or beyond overflows the decimal
    int seen = -1;
    std::vector<QDate> dates;
    char lastDate[10] = {};        // the last date's stored text, and its value
    QDate lastDateValue;
    bool hasLastDate = false;
    tables::Field field;

    explicit ColumnReader(const Column& c)
    {
        // Without a declared type the kind is known only after the last row, so the values are
        // kept as they come. Declared logical, date-time and memo columns stay with Values too.
        if (!c.declared) return;
        switch (c.kind) {
        case Kind::Text: how = How::Text; break;
        case Kind::Integer:
        case Kind::Number:
            how = How::Number;
            scale = c.kind == Kind::Integer ? 0 : c.scale;
            // Worked out once per column. It matches the limit in toDecimal, with the same 6
            // places where the scale is unknown.
            power = std::pow(10.0, scale >= 0 ? scale : 6);
            break;
        case Kind::Date: how = How::Date; break;
        default: break;
        }
    }

    std::uint32_t addText(QString s)
    {
        // The width is measured once for each distinct text, not once per row.
        width = std::max(width, cp949::width(s));
        distinct.push_back(std::move(s));
        return std::uint32_t(distinct.size() - 1);
    }

    void readText(const Cell& cell)
    {
        const int type = cell.type();
        if (type == SQLITE_NULL) {
            ids.push_back(0);
            return;
        }
        if (type != SQLITE_TEXT) {
            // A number or blob in a text column: its text, kept by that text's bytes.
            QString s = cell.driverValue().toString();
            if (s.isEmpty()) {
                ids.push_back(0);
                return;
            }
            // The key is the text in UTF-8, so a number 12 and a text "12" in the same column
            // share one entry. It is made before s is moved away.
            std::string key = s.toStdString();
            auto it = idOf.find(key);
            if (it == idOf.end()) it = idOf.emplace(std::move(key), addText(std::move(s))).first;
            lastBytes = &it->first;
            lastId = it->second;
            ids.push_back(lastId);
            return;
        }
        const char* bytes = cell.text();
        const int n = cell.bytes();
        if (n == 0) {
            ids.push_back(0);
            return;
        }
        const std::string_view key(bytes, size_t(n));
        // Neighbouring rows often repeat a value; comparing with the last one saves the search in
        // the map.
        if (lastBytes && *lastBytes == key) {
            ids.push_back(lastId);
            return;
        }
        auto it = idOf.find(key);
        if (it == idOf.end()) {
            // The bytes are kept before the driver's conversion replaces them.
            it = idOf.emplace(std::string(key), 0).first;
            // Fills in the number that was left at 0 when the key was stored.
            it->second = addText(isAscii(bytes, n) ? QString::fromLatin1(bytes, n) : cell.text16());
        }
        lastBytes = &it->first;
        lastId = it->second;
        ids.push_back(lastId);
    }

    void read(const Cell& cell)
    {
        // Called once per row for each column, and each path adds one entry, so that index k is
        // row k in whichever vector is used.
        switch (how) {
        case How::Values: values.push_back(cell.driverValue()); return;
        case How::Text: readText(cell); return;
        case How::Number: {
            Decimal d;
            const int type = cell.type();
            if (type == SQLITE_NULL) {
                // A NULL takes a default Decimal and does not count for the places seen.
                numbers.push_back(d);
                return;
            }
            if (type == SQLITE_INTEGER) d = Decimal(cell.int64(), 0);
            else if (type == SQLITE_FLOAT) {
                const double v = cell.real();
                // Both tests must hold for the quick way. Otherwise toDecimal does the work and
                // also refuses a number that is too large, so the two ways give the same result.
                if (std::fabs(v) * power < 9e18 && shortDecimal(v, &d)) {
                    if (scale >= 0) d = d.rounded(scale);
                } else {
                    d = toDecimal(v, scale);
                }
            } else {
                // A column declared as a number can hold text in SQLite; it is converted by the
                // same rules as the text from other drivers.
                d = toDecimal(cell.driverValue(), scale);
            }
            seen = std::max(seen, d.scale());
            numbers.push_back(d);
            return;
        }
        case How::Date: {
            QDate d;
            const int type = cell.type();
            if (type == SQLITE_TEXT) {
                const char* t = cell.text();
                const int n = cell.bytes();
                // The stored date is ten bytes without an end mark, so it is compared by length
                // and bytes. Only dates in the yyyy-mm-dd form are remembered.
                if (n == 10 && hasLastDate && std::memcmp(t, lastDate, 10) == 0) {
                    dates.push_back(lastDateValue);
                    return;
                }
                if (isoDate(t, n, &d)) {
                    std::memcpy(lastDate, t, 10);
                    lastDateValue = d;
                    hasLastDate = true;
                    dates.push_back(d);
                    return;
                }
            }
            // Other forms go through the slower conversion; a NULL stays an invalid, that is
            // empty, date.
            if (type != SQLITE_NULL) d = toDate(cell.driverValue());
            dates.push_back(d);
            return;
        }
        }
    }

    // Sets the field once every row is read, and brings the values to its type.
    const tables::Field& finish(Column& c)
    {
        field.name = c.name;
        switch (how) {
        case How::Values:
            field = finishColumn(c, values);
            // The cursor takes these values as already converted, so they must be brought to the
            // field's type here.
            for (QVariant& v : values) v = tables::coerce(field, v);
            break;
        case How::Text: {
            field.type = width > 254 ? tables::FieldType::Memo : tables::FieldType::Character;
            field.width = width > 254 ? 10 : width;
            // Each distinct text fitted once; the rows share it.
            cells.reserve(distinct.size());
            for (QString& s : distinct)
                cells.push_back(field.type == tables::FieldType::Memo || s.isEmpty()
                                    ? tables::coerce(field, QVariant(std::move(s)))
                                    : QVariant(tables::fitText(std::move(s), field.width)));
            // The texts were moved into cells, so the list is of no more use. lastBytes pointed
            // into idOf and must go with it; no row may be read after this.
            distinct.clear();
            idOf.clear();
            lastBytes = nullptr;
            break;
        }
        case How::Number: {
            // The same rules for places and width as in finishColumn. The two have to be changed
            // together, or a query would give different fields depending on the driver.
            if (scale < 0) scale = seen < 0 ? 2 : std::min(seen, 9);
            int w = c.precision > 0 ? std::min(20, c.precision + (scale > 0 ? 1 : 0) + 1)
                                    : (c.kind == Kind::Integer ? 11 : 20);
            for (Decimal& d : numbers) {
                d = d.rounded(scale);
                w = std::max(w, textLength(d));
            }
            field.type = tables::FieldType::Numeric;
            field.width = w;
            field.decimals = scale;
            break;
        }
        case How::Date:
            field.type = tables::FieldType::Date;
            field.width = 8;
            break;
        }
        return field;
    }

    // Row k's value in the field's type, as the cursor keeps it; taken once.
    QVariant take(size_t k)
    {
        switch (how) {
        // Values are moved out, so a second call for the same row would find them empty. The texts
        // below are shared by the rows and are copied.
        case How::Values: return std::move(values[k]);
        case How::Text: return cells[ids[k]];
        case How::Number: return QVariant::fromValue(numbers[k]);
        case How::Date: return QVariant(dates[k]);
        }
        return {};
    }
};

}  // namespace

QVariant copiedValue(const tables::Cursor& row, int field)
{
    // A field number out of range gives an invalid QVariant, which execute would report as a
    // missing value.
    if (field < 0 || field >= row.fieldCount()) return {};
    const QVariant v = row.value(field);
    // A blank character field is handed on as an empty text that is not null, so that it is stored
    // as empty and not as NULL or as a run of blanks.
    if (row.structure()[field].type == tables::FieldType::Character && v.toString().trimmed().isEmpty())
        return QStringLiteral("");
    return v;
}

std::unique_ptr<tables::MemoryCursor> cursorFromQuery(QSqlQuery& q)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    std::vector<Column> cols = columnsOf(rec, sqliteStatement(q));

    std::vector<std::vector<QVariant>> values(n);
    int count = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            // Columns with a declared type keep it whatever the values are; for the others the
            // kind grows with each row.
            if (!cols[i].declared) cols[i].kind = merge(cols[i].kind, kindOfValue(v));
            values[i].push_back(std::move(v));
        }
        ++count;
    }

    tables::Structure structure;
    structure.reserve(n);
    // The fields can only be set after the last row, as width and places depend on all the values.
    for (int i = 0; i < n; ++i) structure.append(finishColumn(cols[i], values[i]));
    auto cursor = std::make_unique<tables::MemoryCursor>(structure);
    cursor->setTextGrows(true);  // an edit of a listed row may be longer than what was read
    for (int k = 0; k < count; ++k) {
        QVariantList r;
        r.reserve(n);
        // The values are moved row by row into the cursor, which spares a second copy of the whole
        // result.
        for (int i = 0; i < n; ++i) r.append(std::move(values[i][k]));
        cursor->appendRow(r);
    }
    cursor->goTop();
    return cursor;
}

namespace {

// The rows of an executed query on Qt's SQLite driver, read from its statement, which
// the driver has stepped onto the first row (if there is one). The same cursor as
// cursorFromQuery. Null when a step fails; *failed then holds its result code.
std::unique_ptr<tables::MemoryCursor> cursorFromStatement(QSqlQuery& q, sqlite3_stmt* st, int* failed)
{
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    std::vector<Column> cols = columnsOf(rec, st);
    std::vector<ColumnReader> readers;
    readers.reserve(n);
    for (const Column& c : cols) readers.emplace_back(c);

    // Null means that the connection has no mutex of its own, which is the condition for reading a
    // cell's value directly.
    const bool direct = sqlite3_db_mutex(sqlite3_db_handle(st)) == nullptr;
    size_t count = 0;
    // The statement is busy when it stands on a row. With an empty result it has already run to
    // its end, and stepping it again would start the query anew.
    for (bool row = n > 0 && sqlite3_stmt_busy(st); row;) {
        for (int i = 0; i < n; ++i) {
            ColumnReader& r = readers[i];
            r.read(Cell(st, i, direct));
            // An undeclared column is read as Values, so the value just added is there to be
            // looked at.
            if (!cols[i].declared) cols[i].kind = merge(cols[i].kind, kindOfValue(r.values.back()));
        }
        ++count;
        // Steps the engine without telling the driver, so q must not be used to fetch rows after
        // this.
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            *failed = rc;
            return nullptr;
        }
    }

    tables::Structure structure;
    structure.reserve(n);
    for (int i = 0; i < n; ++i) structure.append(readers[i].finish(cols[i]));
    std::vector<QVariant> cells;
    cells.reserve(count * size_t(n));
    // The cursor takes one flat list, row after row in column order, so the row loop has to be the
    // outer one.
    for (size_t k = 0; k < count; ++k)
        for (ColumnReader& r : readers) cells.push_back(r.take(k));
    auto cursor = std::make_unique<tables::MemoryCursor>(structure);
    cursor->setTextGrows(true);
    cursor->appendConvertedValues(std::move(cells));
    cursor->goTop();
    return cursor;
}

}  // namespace

}  // namespace sql
