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
    QStringList notices;
    const int r = applySchema(*c, db, &notices);
    for (const QString& n : notices) registry.addNotice(n);
    if (r != Done) {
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

}  // namespace sql
