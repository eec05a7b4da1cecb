/*
 * Puts a cursor into a data session under an alias; selectInto runs the query first and goes on to
 * placeCursor only when that is done.
 */
#include "platform/sql/SessionBridge.h"

namespace sql {

int placeCursor(tables::DataSession& session, const QString& alias, std::unique_ptr<tables::MemoryCursor> cursor)
{
    int area = session.areaOf(alias);
    if (area <= 0) area = session.firstFreeArea();
    // From here on the area that open() returns counts, not the one asked for.
    area = session.open(area, alias, std::move(cursor));
    session.select(area);
    return area;
}

int selectInto(Connections& registry, int handle, const QString& statement, const Lookup& values,
               tables::DataSession& session, const QString& alias)
{
    std::unique_ptr<tables::MemoryCursor> cursor;
    const int r = registry.select(handle, statement, values, cursor);
    if (r == Done) placeCursor(session, alias, std::move(cursor));
    return r;
}

}  // namespace sql
