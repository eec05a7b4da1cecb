/*
 * Chooses between a server and an embedded file, then opens the choice as a single handle. The
 * embedded path succeeds completely or closes what it opened, so a caller never holds a handle
 * with only some of the named databases attached.
 */
#include "platform/sql/PlantDatabases.h"

#include "platform/sql/Embedded.h"

namespace sql {

ConnectionSpec plantSpec(const WorkFolder& folder, const ServerSettings* routine, Database db, bool alternate)
{
    if (routine && routine->configured())
        return ConnectionSpec::odbc(routine->connectionString(db, alternate), databaseWord(db), routine->password);
    return ConnectionSpec::sqliteFile(embeddedPath(folder, db), databaseWord(db));
}

int connectPlantDatabase(Connections& registry, const WorkFolder& folder, const ServerSettings* routine, Database db,
                         bool alternate, Database* failed)
{
    // Written before any attempt, so it also holds db after success; callers must check the handle
    // first.
    if (failed) *failed = db;
    if (routine && routine->configured()) return registry.connect(plantSpec(folder, routine, db, alternate));
    const int h = connectEmbedded(registry, folder, db);
    if (h <= 0 || !routine) return h;
    Connection* c = registry.connection(h);
    for (Database other : {Database::Sales, Database::Shipment, Database::Quality}) {
        const QString& name = routine->databaseName(other);
        if (other == db || name.isEmpty()) continue;
        // The other file must hold its schema before statements name it.
        Connections scratch;
        if (connectEmbedded(scratch, folder, other) <= 0 || attachFile(*c, embeddedPath(folder, other), name) != Done) {
            // An empty scratch error means the attach failed, so c has the reason; read it before
            // disconnect(h) ends that connection.
            registry.noteError(scratch.lastError().isEmpty() ? c->lastError() : scratch.lastError());
            registry.disconnect(h);
            if (failed) *failed = other;
            return Failed;
        }
    }
    return h;
}

}  // namespace sql
