/*
 * Stores edits made in an in-memory copy of a cursor into a database table, within one
 * transaction. The buffer keeps each row as it was read next to its current state, and the
 * difference decides between insert, update and delete. Before an update or delete the row is read
 * again by its original key; if it no longer matches, it is reported as a conflict and skipped
 * while the others go on. A failed statement rolls everything back and throws. snapshot() sets the
 * state that later changes are measured against, so it must follow loading, and commitBuffered()
 * renews it for stored rows after the commit.
 */
#include "platform/sql/BufferedCommit.h"

#include "common/ProgramState.h"
#include "platform/sql/Connections.h"

namespace sql {

namespace {

// A failed statement: the transaction is rolled back and the reason thrown.
[[noreturn]] void failed(Connection& c, const QString& what)
{
    // The reason is fetched before the rollback, which runs on the same connection and could
    // replace it.
    const QString why = c.lastError();
    c.rollback();
    throw tables::Error(QStringLiteral("%1 실패: %2").arg(what, why), tables::errors::Database);
}

// Values compared as stored: text without its trailing blanks.
QVariant comparable(const tables::Field& f, const QVariant& v)
{
    // "AB" and "AB  " count as equal, while leading blanks still make a difference.
    QVariant c = tables::coerce(f, v);
    if (f.type == tables::FieldType::Character || f.type == tables::FieldType::Memo) {
        QString t = c.toString();
        while (t.endsWith(u' ')) t.chop(1);
        return t;
    }
    return c;
}

// The value written for a field: text without the blanks that pad it to the field.
QVariant written(const tables::Field& f, const QVariant& v)
{
    // Memo text is written as it stands; only character fields lose their padding.
    return f.type == tables::FieldType::Character ? comparable(f, v) : v;
}

// Readable form of a key value for the conflict list; decimals and dates need their own
// conversion.
QString textOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    if (v.metaType() == QMetaType::fromType<QDate>()) return dateText(v.toDate());
    return v.toString().trimmed();
}

// The key part as read is empty (NULL, or text of blanks only): it matches a stored
// NULL and an empty text alike, so a row keyed with a missing part is still found.
bool emptyKeyPart(const tables::Field& f, const QVariant& v)
{
    if (v.isNull()) return true;
    const bool text = f.type == tables::FieldType::Character || f.type == tables::FieldType::Memo;
    return text && v.toString().trimmed().isEmpty();
}

QString keyText(const QStringList& key, const QVariantList& values)
{
    // Gives text such as "A=1, B=x"; a value missing from the list shows as empty.
    QStringList parts;
    for (int i = 0; i < key.size(); ++i) parts.append(key[i] + u'=' + textOf(values.value(i)));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// ---- buffered cursor

std::unique_ptr<BufferedCursor> BufferedCursor::copyOf(tables::Cursor& source)
{
    auto out = std::make_unique<BufferedCursor>(source.structure());
    const int keep = source.recno();
    for (int r = 1; r <= source.recordCount(); ++r) {
        source.go(r);
        QVariantList values;
        for (int f = 0; f < source.fieldCount(); ++f) values.append(source.value(f));
        out->appendRow(values);
        if (source.isDeleted()) {
            out->go(out->recordCount());  // appending does not move the pointer
            out->deleteRecord();
        }
    }
    source.go(keep);
    // Taken after the deleted marks are set, so a record already deleted in the source does not
    // count as a change.
    out->snapshot();
    out->goTop();
    return out;
}

BufferedCursor::Row BufferedCursor::rowAt(int recno)
{
    // Values can be read only at the current record, so the pointer is moved and put back; callers
    // may be in the middle of a loop.
    const int keep = this->recno();
    go(recno);
    Row row;
    for (int f = 0; f < fieldCount(); ++f) row.values.append(value(f));
    row.deleted = isDeleted();
    go(keep);
    return row;
}

void BufferedCursor::snapshot()
{
    originals_.clear();
    // Record r is kept at index r - 1.
    for (int r = 1; r <= recordCount(); ++r) originals_.push_back(rowAt(r));
}

void BufferedCursor::snapshot(int recno)
{
    // New records before this one that are not stored yet stay new.
    if (recno > int(originals_.size())) {
        Row unread;
        unread.read = false;
        // With five originals and records 6 and 7 new, storing only 7 grows the list to seven:
        // slot 7 is then filled, while slot 6 stays marked as unread.
        originals_.resize(recno, unread);
    }
    originals_[recno - 1] = rowAt(recno);
}

bool BufferedCursor::changed(int recno)
{
    // Tested first because a new record may have no entry in originals_ to compare with.
    if (isNew(recno)) return true;
    const Row now = rowAt(recno);
    const Row& was = originals_[recno - 1];
    // Values are compared exactly here, trailing blanks included, unlike the conflict check in
    // commitBuffered().
    return now.deleted != was.deleted || now.values != was.values;
}

// ---- storing buffered changes

BufferCommit commitBuffered(Connections& connections, int handle, const QString& table, const QStringList& key,
                            BufferedCursor& rows, bool currentOnly)
{
    BufferCommit result;
    Connection* cp = connections.connection(handle);
    if (!cp) throw tables::Error(QStringLiteral("%1 을(를) 담은 데이터베이스에 연결되어 있지 않습니다.").arg(table));
    Connection& c = *cp;
    const auto q = &Dialect::quoteIdentifier;
    const tables::Structure& st = rows.structure();
    QList<int> keyFields;
    for (const QString& k : key) keyFields.append(rows.field(k));  // throws for a missing key column

    QList<int> records;
    if (currentOnly) {
        // At the end of the rows there is no current record, so nothing is stored.
        if (!rows.eof()) records.append(rows.recno());
    } else {
        for (int r = 1; r <= rows.recordCount(); ++r) records.append(r);
    }
    const int keep = rows.recno();
    const QString what = table + QStringLiteral(" 저장");
    if (!c.begin()) failed(c, what);

    QStringList selectList;
    for (const tables::Field& f : st) selectList.append(q(f.name));

    // Rows are only noted here and get their new snapshot after the commit; doing it earlier would
    // make them look saved after a rollback.
    QList<int> stored;
    for (int r : records) {
        if (!rows.changed(r)) continue;
        rows.go(r);
        const bool isNew = rows.isNew(r);
        const bool deleted = rows.isDeleted();
        // Added and deleted again before it was ever stored, so the table has nothing to remove.
        if (isNew && deleted) continue;

        if (isNew) {
            QStringList names, params;
            QVariantMap values;
            for (int f = 0; f < st.size(); ++f) {
                names.append(q(st[f].name));
                params.append(QStringLiteral("?v%1").arg(f));
                values.insert(QStringLiteral("v%1").arg(f), written(st[f], rows.value(f)));
            }
            if (c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(q(table), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                          values) != Done)
                failed(c, what);
            ++result.inserted;
            stored.append(r);
            continue;
        }

        // The row as read, looked up by its key as read.
        QVariantMap keyValues;
        QVariantList keyList;
        QStringList where;
        for (int i = 0; i < keyFields.size(); ++i) {
            // The key as read, not as edited, so a row whose key was changed in the buffer is
            // still found and its key column can be updated.
            const QVariant part = rows.original(r, keyFields[i]);
            keyList.append(part);
            const tables::Field& f = st[keyFields[i]];
            if (emptyKeyPart(f, part)) {
                const bool text = f.type == tables::FieldType::Character || f.type == tables::FieldType::Memo;
                where.append(text ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(q(key[i])) : QStringLiteral("%1 IS NULL").arg(q(key[i])));
                // An empty part binds no parameter, since "= NULL" matches nothing in SQL. With
                // the second of two key parts an empty text, the condition reads A = ?k0 AND (B IS
                // NULL OR B = '').
                continue;
            }
            where.append(QStringLiteral("%1 = ?k%2").arg(q(key[i])).arg(i));
            keyValues.insert(QStringLiteral("k%1").arg(i), part);
        }
        const QString whereText = where.join(QStringLiteral(" AND "));
        std::unique_ptr<tables::MemoryCursor> now;
        if (c.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList.join(QStringLiteral(", ")), q(table), whereText),
                     keyValues, now) != Done)
            failed(c, what);
        // No row means it was removed or its key changed; several mean the key does not single one
        // out. Both count as a conflict.
        bool same = now && now->visibleCount() == 1;
        if (same) {
            now->goTop();
            // Every field is compared, not just the edited ones, so a change to any column since
            // reading is noticed.
            for (int f = 0; f < st.size() && same; ++f)
                same = comparable(st[f], now->value(f)) == comparable(st[f], rows.original(r, f));
        }
        if (!same) {
            // The row is not added to `stored`, so it keeps its old snapshot and still counts as
            // changed afterwards.
            result.conflicts.append(keyText(key, keyList));
            continue;
        }

        if (deleted) {
            if (c.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(table), whereText), keyValues) != Done)
                failed(c, what);
            ++result.deleted;
        } else {
            QStringList sets;
            // Starts from the key values because the same statement needs them in its WHERE part;
            // the prefixes k and v keep the two sets of parameters apart.
            QVariantMap values = keyValues;
            for (int f = 0; f < st.size(); ++f) {
                // Only edited columns are written.
                if (rows.value(f) == rows.original(r, f)) continue;
                sets.append(QStringLiteral("%1 = ?v%2").arg(q(st[f].name)).arg(f));
                values.insert(QStringLiteral("v%1").arg(f), written(st[f], rows.value(f)));
            }
            if (sets.isEmpty()) {  // only the deleted mark was taken back
                stored.append(r);
                continue;
            }
            if (c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(q(table), sets.join(QStringLiteral(", ")), whereText),
                          values) != Done)
                failed(c, what);
            ++result.updated;
        }
        // A deleted row is noted too: its new snapshot carries the deleted mark, so the next
        // commit leaves it alone.
        stored.append(r);
    }
    if (!c.commit()) failed(c, what);
    for (int r : stored) rows.snapshot(r);
    // The loop moved the pointer from row to row; the caller gets it back where it was.
    rows.go(keep);
    return result;
}

}  // namespace sql
