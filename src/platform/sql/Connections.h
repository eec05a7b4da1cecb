#pragma once
// Named connections by handle number, as the system keeps them in `nhnd`,
// `nhnd1`, `nhnd2`: a positive number for an open connection, <= 0 for a failure.
// Statements return 1 on success and a negative number on failure; the last
// error text of each handle is kept (passwords masked).
#include "platform/sql/Dialect.h"
#include "platform/sql/NamedStatement.h"
#include "platform/sql/Secrets.h"
#include "platform/tables/Cursor.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace sql {

struct ConnectionSpec {
    enum class Kind { Sqlite, Odbc };
    Kind kind = Kind::Sqlite;
    QString target;  // SQLite: the file; ODBC: the connection string
    QString label;   // shown in error texts, e.g. 영업
    QString secret;  // ODBC: the password of the settings, masked in every error text
    // Engine behind the connection; by default SQLite for a file, and for ODBC
    // SQL Server unless the connection string names an SQLite driver.
    std::optional<Dialect::Engine> engine;

    static ConnectionSpec sqliteFile(const QString& path, const QString& label = {});
    // Without `secret` the password is read from the connection string's Pwd entry.
    static ConnectionSpec odbc(const QString& connectionString, const QString& label = {}, const QString& secret = {});
    Dialect::Engine effectiveEngine() const;
};

enum Result { Done = 1, Failed = -1 };

class Connection {
public:
    Connection(int handle, const ConnectionSpec& spec, QString connectionName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int handle() const { return handle_; }
    const QString& label() const { return label_; }
    const QString& connectionName() const { return name_; }
    QSqlDatabase database() const;
    Dialect& dialect() { return dialect_; }
    const Dialect& dialect() const { return dialect_; }

    // Runs one statement with `?name` parameters. 1 on success, negative on failure.
    int execute(const QString& statement, const Lookup& values = {});
    int execute(const QString& statement, const QVariantMap& values) { return execute(statement, lookupFrom(values)); }
    // The same with the values in the order the statement's parameters stand in it (a
    // name written twice takes two places): a row of many columns, bound without a
    // lookup by name.
    int executeRow(const QString& statement, const std::vector<QVariant>& values);
    // Runs a SELECT and turns its rows into a cursor positioned on the first row.
    // On failure `out` is left as it was.
    int select(const QString& statement, const Lookup& values, std::unique_ptr<tables::MemoryCursor>& out);
    int select(const QString& statement, const QVariantMap& values, std::unique_ptr<tables::MemoryCursor>& out)
    {
        return select(statement, lookupFrom(values), out);
    }
    // True when the handle's own database holds a table or view of that name (any case);
    // an attached file's tables do not count.
    bool holdsTable(const QString& name) const;
    // A server procedure: the dialect's C++ function on SQLite, EXEC on SQL Server.
    int call(const QString& procedure, const QVariantList& args = {});

    // One transaction around several statements (numbering and storing a row).
    bool begin();
    bool commit();
    bool rollback();

    // Statements prepared on this handle (execute, select, call) since it opened or
    // since the last reset; transaction control is not counted.
    qint64 statementCount() const { return statements_; }
    void resetStatementCount() { statements_ = 0; }

    // Last error text of this handle (driver lines joined by line breaks); empty after success.
    const QString& lastError() const { return lastError_; }
    // The driver's lines of the last failure for a failure box: at most seven, without
    // the handle's label, each followed by a carriage return.
    QString driverLines() const;
    // Rows changed by the last successful execute (0 when unknown or none).
    int rowsAffected() const { return rowsAffected_; }

    // Whether another connection has committed to this database since the last call
    // (SQLite's data_version; true at the first call). Engines that cannot tell answer
    // false: their other stations' writes come in through the periodic refresh.
    bool changedElsewhere();
    // What the last failure was, as far as the driver's error tells.
    enum class Failure { None, UniqueKey, Busy, Other };
    Failure lastFailure() const { return failure_; }
    // Records a failure and returns the negative result.
    int fail(const QString& text);

private:
    friend class Connections;
    bool addDriver(QString* error);
    int failOn(const QSqlError& e);
    void succeeded();
    // The SQLite engine through Qt's own driver (not an SQLite file reached through ODBC).
    bool nativeSqlite() const;
    void waitInShortSteps(QSqlDatabase& db);
    bool prepare(QSqlQuery& q, const QString& statement, const Lookup& values);

    int handle_;
    QString label_;
    QString name_;
    QString secret_;
    ConnectionSpec spec_;
    Dialect dialect_;
    QString lastError_;
    Failure failure_ = Failure::None;
    QElapsedTimer busyClock_;
    qint64 statements_ = 0;
    int rowsAffected_ = 0;
    qint64 dataVersion_ = -1;
    // The last statement run by execute, kept prepared: a statement run again and again
    // (the rows of an upload) is parsed and prepared once.
    QString preparedText_;
    QStringList preparedNames_;
    std::unique_ptr<QSqlQuery> prepared_;
    // On Qt's SQLite driver execute binds and steps the engine's own statement: the
    // engine's handle (looked up once) and the last statement, kept prepared.
    int executeOnEngine(sqlite3* engine, const QString& statement, const Lookup* named,
                        const std::vector<QVariant>* positional);
    sqlite3* engine();
    void dropEngineStatement();
    bool engineLooked_ = false;
    sqlite3* engine_ = nullptr;
    sqlite3_stmt* engineStatement_ = nullptr;
};

class Connections {
public:
    Connections() = default;
    ~Connections();
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    // A new handle (1, 2, 3, ... never reused) or -1 when the connection failed
    // (lastError() then says why).
    int connect(const ConnectionSpec& spec);
    void disconnect(int handle);
    void disconnectAll();
    // nullptr for a handle that is not open.
    Connection* connection(int handle) const;
    QList<int> handles() const;

    // The error of the last failed connect, or of a statement on a handle that is not open.
    const QString& lastError() const { return lastError_; }
    // Sets lastError() (for a connection set-up step that failed after connect).
    void noteError(const QString& text) { lastError_ = maskPasswords(text); }
    // The handle's last error, or lastError() for a handle that is not open.
    QString lastError(int handle) const;

    // Messages of the schema steps for the operator (keys left out because rows
    // share a code): connecting collects them, the start-up shows them.
    void addNotice(const QString& text) { notices_.append(text); }
    QStringList takeNotices() { return std::exchange(notices_, {}); }

    // Statements on a handle; a handle that is not open gives a negative result.
    int execute(int handle, const QString& statement, const Lookup& values = {});
    int execute(int handle, const QString& statement, const QVariantMap& values)
    {
        return execute(handle, statement, lookupFrom(values));
    }
    int select(int handle, const QString& statement, const Lookup& values, std::unique_ptr<tables::MemoryCursor>& out);
    int select(int handle, const QString& statement, const QVariantMap& values,
               std::unique_ptr<tables::MemoryCursor>& out)
    {
        return select(handle, statement, lookupFrom(values), out);
    }

private:
    int notOpen(int handle);

    std::map<int, std::unique_ptr<Connection>> open_;
    int next_ = 1;
    QString lastError_;
    QStringList notices_;
};

// Error text (lines joined by line breaks) as a failure box shows it: at most seven
// lines, each followed by a carriage return.
QString driverLines(const QString& errorText);

// Rows of an executed query as a cursor: text C (byte width of the longest value,
// at least 1; M beyond 254), integers N(w,0), other numbers N with the column's
// decimals, dates D, date-times T, booleans L. Positioned on the first row.
std::unique_ptr<tables::MemoryCursor> cursorFromQuery(QSqlQuery& query);

// A field of a result row as a copy of the row stores it: the text fields of results
// are padded to their column's width, so an empty text comes back as blanks; a text of
// blanks only is the empty text again.
QVariant copiedValue(const tables::Cursor& row, int field);

}  // namespace sql
