#include "platform/sql/Embedded.h"

#include "platform/sql/Schema.h"

namespace sql {

QString embeddedFileName(Database db)
{
    switch (db) {
    case Database::Sales: return QStringLiteral("sales.db");
    case Database::Shipment: return QStringLiteral("shipment.db");
    case Database::Quality: return QStringLiteral("quality.db");
    }
    return {};
}

QString embeddedPath(const WorkFolder& folder, Database db) { return folder.resolve(embeddedFileName(db)); }

int connectEmbedded(Connections& registry, const WorkFolder& folder, Database db)
{
    int h = registry.connect(ConnectionSpec::sqliteFile(embeddedPath(folder, db), databaseWord(db)));
    if (h <= 0) return h;
    Connection* c = registry.connection(h);
    if (applySchema(*c, db) != Done) {
        registry.noteError(c->lastError());
        registry.disconnect(h);
        return Failed;
    }
    return h;
}

int attachFile(Connection& c, const QString& file, const QString& schema)
{
    if (!c.dialect().isSqlite()) return Done;
    return c.execute(c.dialect().attachStatement(schema), QVariantMap{{QStringLiteral("file"), file}});
}

}  // namespace sql
