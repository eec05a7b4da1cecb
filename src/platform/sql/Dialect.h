#pragma once
// The few differences between the embedded SQLite files and SQL Server.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>

namespace sql {

class Connection;

// The three plant databases.
enum class Database { Sales, Shipment, Quality };
// 영업, 출하, 품질.
QString databaseWord(Database db);

class Dialect {
public:
    enum class Engine { Sqlite, SqlServer };
    // On SQLite a server procedure is a C++ function; it returns 1 or a negative number.
    using Procedure = std::function<int(Connection&, const QVariantList& args)>;

    explicit Dialect(Engine engine = Engine::Sqlite) : engine_(engine) {}
    Engine engine() const { return engine_; }
    bool isSqlite() const { return engine_ == Engine::Sqlite; }

    // A value as it is bound: dates as ISO text and booleans as 0/1 on SQLite,
    // exact decimals as their text on both.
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

    // Server procedures: on SQL Server an EXEC statement with `?p1`..`?pn`; on
    // SQLite the function registered under the name, if any.
    void addProcedure(const QString& name, Procedure fn);
    bool hasProcedure(const QString& name) const;
    const Procedure* procedure(const QString& name) const;
    QString execStatement(const QString& name, int argCount) const;

    static QString quoteIdentifier(const QString& name);

private:
    Engine engine_;
    std::map<QString, Procedure> procedures_;  // by lower-case name
};

}  // namespace sql
