#pragma once
// The few differences between the embedded SQLite files and SQL Server.
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

#include <functional>
#include <map>

namespace sql {

class Connection;

// The three plant databases, the truck dispatch database (its own server, which no
// start-up connects) and the inventory database that only the material-quantity
// comparison reads (its own handle, its own embedded file).
enum class Database { Sales, Shipment, Quality, Truck, Inventory };
// 영업, 출하, 품질, 배차, 재고.
QString databaseWord(Database db);

class Dialect {
public:
    enum class Engine { Sqlite, SqlServer };
    // On SQLite a server procedure is a C++ function; it returns 1 or a negative number.
    using Procedure = std::function<int(Connection&, const QVariantList& args)>;

    explicit Dialect(Engine engine = Engine::Sqlite) : engine_(engine) {}
    // A value as it is bound: dates as ISO text and booleans as 0/1 on SQLite,
    // exact decimals as their text on both, and a null text as the empty text on both
    // (no statement leaves a text column NULL).
    QVariant bindValue(const QVariant& v) const;

    // A table of another database in the same statement: `"db".dbo."table"` on
    // SQL Server; on SQLite the attached file's schema name, `"db"."table"`.
    QString qualifiedName(const QString& database, const QString& table) const;
    // A table on a linked server (four-part name); on SQLite the server is an
    // attached file too, so the name is the attached schema's.
    QString linkedName(const QString& server, const QString& database, const QString& table) const;
    // Statement that makes another database reachable under `schema`: ATTACH on
    // SQLite (the file is bound as ?file); empty on SQL Server, which needs none.
    QString attachStatement(const QString& schema) const;

    // ---- copying from another plant: rows are staged on this connection first, so
    // that the write transaction that replaces the target reads only local tables.
    // True where the other plant's server is a set of attached files (SQLite), whose
    // tables are reached under the schema they are attached as.
    bool linksAttachedFiles() const { return isSqlite(); }
    // The statement that detaches what attachStatement attached; empty on SQL Server.
    QString detachStatement(const QString& schema) const;
    // The staging table for `table`: a temporary table of this connection on SQLite,
    // a `#` table on SQL Server.
    QString stagingName(const QString& table) const;
    // Fills the staging table with `columns` of `source` (a name from linkedName)
    // under `condition` (empty: every row), which names the source's columns through
    // its alias `src`.
    QString stageStatement(const QString& stage, const QStringList& columns, const QString& source,
                           const QString& condition) const;
    // Drops the staging table when there is one.
    QString dropStageStatement(const QString& stage) const;
    // Every row of the staging table into `target` by the named columns.
    QString insertFromStageStatement(const QString& target, const QStringList& columns, const QString& stage) const;

    // Server procedures: on SQL Server an EXEC statement with `?p1`..`?pn`; on
    // SQLite the function registered under the name, if any.
    void addProcedure(const QString& name, Procedure fn);
    bool hasProcedure(const QString& name) const;
    const Procedure* procedure(const QString& name) const;
    QString execStatement(const QString& name, int argCount) const;

    // A server procedure that this connection has no way to run yet: on SQLite
    // one without a registered function; never on SQL Server, which holds its own.
    bool lacksProcedure(const QString& name) const;

    // Start of a write transaction, as a statement: on SQLite BEGIN IMMEDIATE, which
    // takes the write lock at once. Empty on SQL Server, where the driver's own
    // transaction is used and the number read takes the lock (nextNumberStatement).
    QString beginWriteStatement() const;
    // Highest `column` plus one (1 for none) as `next`, over the rows whose scope
    // columns equal the parameters ?s1, ?s2, ... in order. On SQL Server the read
    // holds an update lock on the range until the transaction ends.
    QString nextNumberStatement(const QString& table, const QString& column, const QStringList& scope) const;
    // Written after a table's name in a read inside a write transaction, so that the
    // rows read and the range between them stay as read until the transaction ends:
    // WITH (UPDLOCK, HOLDLOCK) on SQL Server; empty on SQLite, whose write transaction
    // holds the whole file from its start.
    QString rangeHold() const;

    // Failures told apart from the driver's error.
    bool isUniqueViolation(const QSqlError& e) const;
    bool isBusy(const QSqlError& e) const;

    // Schema texts. A view made once under its name.
    QString createViewStatement(const QString& name, const QString& select) const;
    // An index made once under its name.
    QString createIndexStatement(const QString& name, const QString& table, const QStringList& columns,
                                 bool unique) const;
    // A column added to a table (the declaration is the engine's own).
    QString addColumnStatement(const QString& table, const QString& column, const QString& declaration) const;
    // The one-row table that holds the schema step a database is at.
    QString createStepTableStatement(const QString& table) const;
    // True where the program makes the tables itself (the embedded files); a
    // server's tables are made outside the program.
    bool makesTables() const { return isSqlite(); }

    static QString quoteIdentifier(const QString& name);

    // The server's current date and time as an expression of a statement: the
    // station's local time on SQLite, GETDATE() on SQL Server.
    QString currentTimeExpression() const;

private:
    friend class Connection;
    bool isSqlite() const { return engine_ == Engine::Sqlite; }

    Engine engine_;
    std::map<QString, Procedure> procedures_;  // by lower-case name
};

}  // namespace sql
