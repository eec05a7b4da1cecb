/*
 * Opens the embedded SQLite files through the connection registry and brings each to its current
 * schema before handing out a handle. It also attaches further files to an open connection and
 * finds which schema stands on which file. Attaching and detaching succeed without doing anything
 * where the dialect has no statement for them.
 */
#include "platform/sql/Embedded.h"

#include "platform/sql/Schema.h"

#include <QFileInfo>

namespace sql {

QString embeddedFileName(Database db)
{
    switch (db) {
    case Database::Sales: return QStringLiteral("sales.db");
    case Database::Shipment: return QStringLiteral("shipment.db");
    case Database::Quality: return QStringLiteral("quality.db");
    case Database::Truck: return QStringLiteral("truck.db");
    case Database::Inventory: return QStringLiteral("inventory.db");
    }
    return {};
}

QString embeddedPath(const WorkFolder& folder, Database db) { return folder.resolve(embeddedFileName(db)); }

int connectEmbedded(Connections& registry, const WorkFolder& folder, Database db)
{
    int h = registry.connect(ConnectionSpec::sqliteFile(embeddedPath(folder, db), databaseWord(db)));
    if (h <= 0) return h;
    Connection* c = registry.connection(h);
    QStringList notices;
    const int r = applySchema(*c, db, &notices);
    // Notices are passed on before the result is tested, so those of a failed schema run are kept
    // too.
    for (const QString& n : notices) registry.addNotice(n);
    if (r != Done) {
        // The error is copied to the registry while the connection is still open; after
        // disconnect, c must not be used.
        registry.noteError(c->lastError());
        registry.disconnect(h);
        return Failed;
    }
    return h;
}

int attachFile(Connection& c, const QString& file, const QString& schema)
{
    const QString attach = c.dialect().attachStatement(schema);
    if (attach.isEmpty()) return Done;
    return c.execute(attach, QVariantMap{{QStringLiteral("file"), file}});
}

int detachFile(Connection& c, const QString& schema)
{
    const QString detach = c.dialect().detachStatement(schema);
    if (detach.isEmpty()) return Done;
    return c.execute(detach);
}

namespace {
// schema -> file of every database the connection has attached, itself included.
QList<QPair<QString, QString>> databaseList(Connection& c)
{
    QList<QPair<QString, QString>> out;
    if (!c.dialect().linksAttachedFiles()) return out;
    std::unique_ptr<tables::MemoryCursor> rows;
    if (c.select(QStringLiteral("PRAGMA database_list"), QVariantMap{}, rows) != Done) return out;
    rows->scan([&](tables::Cursor& r) { out.append({r.trimmed(u"name"), r.trimmed(u"file")}); });
    return out;
}

// Resolves links and relative parts so that two spellings of one file compare equal. A file that
// doesn't exist has no canonical path, so its absolute path is used.
QString canonical(const QString& file)
{
    const QFileInfo info(file);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}
}  // namespace

QString databaseFile(Connection& c, const QString& schema)
{
    for (const auto& [name, file] : databaseList(c))
        if (name.compare(schema, Qt::CaseInsensitive) == 0) return file;
    return {};
}

QString schemaOfFile(Connection& c, const QString& file)
{
    if (file.isEmpty()) return {};
    const QString wanted = canonical(file);
    for (const auto& [name, f] : databaseList(c))
        if (!f.isEmpty() && canonical(f) == wanted) return name;
    return {};
}

}  // namespace sql
