#pragma once
// What the benchmark programs share: the failure exit and reading back a table's rows
// as the bare side inserts them again.
#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace bench {

// Prints the text and gives the program's failing exit code.
inline int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

// Every row of `table` in rowid order, each value as the engine's text.
inline std::vector<std::vector<QByteArray>> readRows(sqlite3* db, const char* table, int* columns)
{
    std::vector<std::vector<QByteArray>> rows;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("select * from ") + table + " order by rowid";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    *columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QByteArray> r;
        for (int i = 0; i < *columns; ++i)
            r.push_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
}

}  // namespace bench
