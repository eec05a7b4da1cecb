/*
 * Keeps a map from area number to alias and cursor, and owns the cursors. Opening resolves the
 * area number and the alias, clears whatever stood in the way, hands the session's options to the
 * new cursor and stores it. Lookups by alias go through areaOf to a number and then to the map.
 * The current area is only a number, so it may name an area that holds nothing.
 */
#include "platform/tables/DataSession.h"

#include <QFileInfo>

namespace tables {

void DataSession::checkArea(int number) const
{
    if (number < 1 || number > kMaxArea) throw Error(QStringLiteral("작업 영역 번호가 잘못되었습니다: %1").arg(number));
}

int DataSession::open(int number, const QString& alias, std::unique_ptr<Cursor> cursor)
{
    // The number is settled first because the default alias is built from it, as AREA5 for area 5.
    if (number == 0) number = firstFreeArea();
    checkArea(number);
    QString name = alias.trimmed();
    if (name.isEmpty()) name = QStringLiteral("AREA%1").arg(number);
    // An alias names one area at a time: opening CUST in area 3 while area 1 holds cust closes
    // area 1.
    int other = areaOf(name);
    if (other && other != number) close(other);
    close(number);
    if (cursor) {
        cursor->setHideDeleted(hideDeleted_);
        if (auto* t = dynamic_cast<Table*>(cursor.get())) t->setLockRetries(lockRetries_);
    }
    areas_[number] = Area{name, std::move(cursor)};
    return number;
}

Table& DataSession::openTable(int number, const QString& alias, const QString& path, OpenMode mode)
{
    if (number == 0) number = firstFreeArea();
    checkArea(number);
    QString name = alias.trimmed();
    // Backslashes become slashes so that data\cust.dbf gives cust on every platform.
    if (name.isEmpty()) name = QFileInfo(QString(path).replace(u'\\', u'/')).completeBaseName();
    // Opened before the area is emptied, so that a failed open leaves the area as it was.
    std::unique_ptr<Table> t = Table::open(path, mode);
    // Taken before the move; the area owns the table, so the reference lasts until that area is
    // closed or reused.
    Table& ref = *t;
    open(number, name, std::move(t));
    return ref;
}

Cursor* DataSession::area(int number) const
{
    // find adds no entry; an entry would make the area count as in use.
    auto it = areas_.find(number);
    return it == areas_.end() ? nullptr : it->second.cursor.get();
}

Cursor* DataSession::area(const QString& alias) const { return area(areaOf(alias)); }

int DataSession::areaOf(const QString& alias) const
{
    QString a = alias.trimmed();
    for (const auto& [n, ar] : areas_)
        if (ar.alias.compare(a, Qt::CaseInsensitive) == 0) return n;
    return 0;
}

QString DataSession::aliasOf(int number) const
{
    auto it = areas_.find(number);
    return it == areas_.end() ? QString() : it->second.alias;
}

void DataSession::select(int number)
{
    if (number == 0) number = firstFreeArea();
    checkArea(number);
    current_ = number;
}

void DataSession::select(const QString& alias)
{
    bool isNumber = false;
    // A number wins over an alias: "12" selects area 12 and "0" the first free one.
    int n = alias.trimmed().toInt(&isNumber);
    if (isNumber) return select(n);
    int a = areaOf(alias);
    if (!a) throw Error(QStringLiteral("별칭을 찾을 수 없습니다: %1").arg(alias));
    current_ = a;
}

// Destroys the cursor, so pointers to it end here; the current area number stays.
void DataSession::close(int number) { areas_.erase(number); }

void DataSession::close(const QString& alias)
{
    if (int a = areaOf(alias)) close(a);
}

void DataSession::closeAll() { areas_.clear(); }

void DataSession::setHideDeleted(bool hide)
{
    hideDeleted_ = hide;
    for (auto& [n, a] : areas_)
        if (a.cursor) a.cursor->setHideDeleted(hide);
}

void DataSession::setLockRetries(int retries)
{
    lockRetries_ = retries;
    // The cast gives null for an area without a cursor as well as for one that is not a Table.
    for (auto& [n, a] : areas_)
        if (auto* t = dynamic_cast<Table*>(a.cursor.get())) t->setLockRetries(retries);
}

int DataSession::firstFreeArea() const
{
    for (int n = 1; n <= kMaxArea; ++n)
        if (!areas_.count(n)) return n;
    throw Error(QStringLiteral("빈 작업 영역이 없습니다."));
}

}  // namespace tables
