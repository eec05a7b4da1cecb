#pragma once
// Work areas: numbered 1..32767, each holding a cursor under an alias (case-insensitive),
// and the current area that unqualified commands act on.
#include "platform/tables/Cursor.h"
#include "platform/tables/Table.h"

#include <map>
#include <memory>

namespace tables {

class DataSession {
public:
    static constexpr int kMaxArea = 32767;

    DataSession() = default;
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    // Puts `cursor` into `area` (0: the first free area) under `alias`, closing what the
    // area held and closing the alias where it was open before. Returns the area.
    int open(int area, const QString& alias, std::unique_ptr<Cursor> cursor);
    // Opens a table file; an empty alias is the file's base name. Returns the table.
    Table& openTable(int area, const QString& alias, const QString& path, OpenMode mode = OpenMode::Shared);

    // nullptr for an empty area or an alias not in use.
    Cursor* area(int number) const;
    Cursor* area(const QString& alias) const;
    Table* table(int number) const { return dynamic_cast<Table*>(area(number)); }
    Table* table(const QString& alias) const { return dynamic_cast<Table*>(area(alias)); }
    // 0 when the alias is not in use.
    int areaOf(const QString& alias) const;
    QString aliasOf(int number) const;

    // Selects an area by number (0: the first free one) or by alias (Error when unknown).
    void select(int number);
    void select(const QString& alias);
    Cursor* current() const { return area(current_); }
    int currentArea() const { return current_; }

    void close(int number);
    void close(const QString& alias);
    void closeAll();
    int firstFreeArea() const;

    // Options for every area, those open now and those opened later.
    void setHideDeleted(bool hide);
    bool hideDeleted() const { return hideDeleted_; }
    void setLockRetries(int retries);
    int lockRetries() const { return lockRetries_; }

private:
    struct Area {
        QString alias;
        std::unique_ptr<Cursor> cursor;
    };
    void checkArea(int number) const;

    std::map<int, Area> areas_;
    int current_ = 1;
    bool hideDeleted_ = true;
    int lockRetries_ = 1000;
};

}  // namespace tables
