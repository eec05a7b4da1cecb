/*
 * Converts values to the types of table fields and moves a record pointer over rows, honouring a
 * filter, hidden deleted records and a key order. Moves work on positions counted from 0, which
 * recnoAt and orderPos translate to and from record numbers counted from 1. Reads go through
 * value(), which prefers readingRecno_ to recno_, so filters and key functions can look at other
 * records without moving the pointer. Writes are coerced, stored and then re-placed in the order.
 * The order is built only when needed, and MemoryCursor calls invalidate() after bulk changes to
 * have it built afresh.
 */
#include "platform/tables/Cursor.h"

#include "common/Cp949.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tables {

// Also what value() returns outside the records. Each blank has the full shape of its field: a
// Character field of width 3 gives three spaces, a Numeric one with two decimals a zero at scale
// 2.
QVariant blankValue(const Field& f)
{
    switch (f.type) {
    case FieldType::Character: return QString(f.width, u' ');
    case FieldType::Memo: return QString();
    case FieldType::Numeric:
    case FieldType::Float: return QVariant::fromValue(Decimal(0, f.decimals));
    case FieldType::Currency: return QVariant::fromValue(Decimal(0, 4));
    case FieldType::Integer: return 0;
    case FieldType::Double: return 0.0;
    case FieldType::Date: return QDate();
    case FieldType::DateTime: return QDateTime();
    case FieldType::Logical: return false;
    }
    return {};
}

namespace {
// Largest whole part a decimal of 18 digits holds.
constexpr double kDecimalRange = 1e18;

[[noreturn]] void numberTooLarge(const QString& text)
{
    throw Error(QStringLiteral("숫자가 너무 큽니다: %1").arg(text));
}

// The classic leading-digits number of a text. More whole digits than a decimal holds are an
// Error; decimal places beyond 18 digits in all are dropped.
Decimal leadingNumber(const QString& text)
{
    // False past the end of the text, so the loops below need no length check of their own.
    auto digit = [&](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    while (i < text.size() && text[i] == u'0') ++i;
    // Leading zeros are already passed and do not count: " -0012.5kg" has two whole digits, which
    // leaves room for 16 places, and the part handed on is " -0012.5".
    int whole = 0;
    while (digit(i)) ++whole, ++i;
    if (whole > 18) numberTooLarge(text.trimmed());
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (int places = 18 - whole; places > 0 && digit(i); --places) ++i;
    }
    return Decimal::leading(QStringView(text).left(i));
}

Decimal toDecimalAt(const QVariant& v, int scale)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().rounded(scale);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Decimal(v.toLongLong(), 0).rounded(scale);
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = v.toDouble();
        // The limit applies to the number scaled up: at two places anything from 9e16 is refused.
        // Infinity and NaN skip this test.
        if (std::isfinite(d) && std::fabs(d) * std::pow(10.0, scale) >= kDecimalRange * 9)
            numberTooLarge(QString::number(d, 'g', 17));
        // Rounded from the decimal the double stands for (1.005 is 1.01 at two places), not
        // from its binary value just below.
        bool ok = false;
        // Fifteen digits drop the binary tail; with 17 digits 1.005 would print as
        // 1.0049999999999999 and round to 1.00.
        Decimal exact = Decimal::parse(QString::number(d, 'g', 15), &ok);
        return ok ? exact.rounded(scale) : Decimal::fromDouble(d, scale);
    }
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0, 0).rounded(scale);
    default: return leadingNumber(v.toString()).rounded(scale);
    }
}

// The value at `scale` places; one the decimal cannot hold there is an Error naming the field.
Decimal toDecimal(const QVariant& v, int scale, const QString& field = {})
{
    try {
        return toDecimalAt(v, scale);
    } catch (const DecimalOverflow&) {
        // A Decimal is written out by its own toString(), because QVariant cannot turn a custom
        // type into text unless a converter is registered.
        const QString text = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString();
        if (field.isEmpty()) numberTooLarge(text);
        throw Error(QStringLiteral("값 %1이 필드 %2(소수 %3자리)에 들어가지 않습니다.").arg(text, field).arg(scale));
    }
}

// Points the cursor's value reads at one record for a while; restored however the scope ends.
class ReadingScope {
public:
    // The former value is kept, not just reset to 0, so that readings can nest: a filter evaluated
    // while another record is being read gives that reading back. 0 means no reading, and value()
    // then uses the current record.
    ReadingScope(int& slot, int recno) : slot_(slot), saved_(slot) { slot_ = recno; }
    ~ReadingScope() { slot_ = saved_; }
    void move(int recno) { slot_ = recno; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    int& slot_;
    int saved_;
};
}  // namespace

QString fitText(QString s, int width)
{
    // Cut to the byte width of the field in the file's code page (the measure the
    // readers size a field by), keep the text otherwise as given.
    int w = 0;
    // i is how many units of the text fit and w the bytes they take. "가나" in a width of 3 gives i
    // = 1 and w = 2, and the result is "가" plus one space.
    const qsizetype i = cp949::fittingUnits(s, width, &w);
    const bool blank = std::all_of(s.constData(), s.constData() + i, [](QChar c) { return c == u' '; });
    // An empty text counts as blank too. The upper limit matches the array's 255 slots, and each
    // thread has an array of its own, so no lock is needed.
    if (blank && i == s.size() && width > 0 && width <= 254) {
        // Blank fields share one string of their width.
        thread_local std::array<QString, 255> blanks;
        QString& b = blanks[size_t(width)];
        if (b.isEmpty()) b = QString(width, u' ');
        return b;
    }
    // The whole text fits and fills the field: it is handed back without a new string.
    if (i == s.size() && w >= width) return s;
    // One new string when the text is cut or padded.
    QString out(i + std::max(0, width - w), Qt::Uninitialized);
    std::copy(s.constData(), s.constData() + i, out.data());
    std::fill(out.data() + i, out.data() + out.size(), u' ');
    return out;
}

QVariant coerce(const Field& f, const QVariant& v)
{
    // A null that is not text becomes the field's blank. A null QString goes on as empty text,
    // except for date fields, which take their blank here.
    if (!v.isValid() || v.isNull()) {
        if (f.type == FieldType::Date || f.type == FieldType::DateTime) return blankValue(f);
        if (v.typeId() != QMetaType::QString) return blankValue(f);
    }
    switch (f.type) {
    case FieldType::Character: {
        QString s;
        // Ten characters, which fitText still cuts to the field: a width of 8 keeps only
        // "2024.03." of 2024.03.15.
        if (v.typeId() == QMetaType::QDate) s = v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        else if (v.metaType() == QMetaType::fromType<Decimal>()) s = v.value<Decimal>().toString();
        else s = v.toString();
        return fitText(std::move(s), f.width);
    }
    case FieldType::Memo:
        if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
        return v.toString();
    case FieldType::Numeric:
    case FieldType::Float: return QVariant::fromValue(toDecimal(v, f.decimals, f.name));
    case FieldType::Currency: return QVariant::fromValue(toDecimal(v, 4, f.name));
    case FieldType::Integer: {
        // Rounded first and checked after, so 2147483647.6 is refused because it rounds to
        // 2147483648. At scale 0 the units are the whole number itself.
        Decimal d = toDecimal(v, 0, f.name);
        if (d.units() < INT32_MIN || d.units() > INT32_MAX)
            throw Error(QStringLiteral("값 %1이 정수 필드 %2에 들어가지 않습니다.").arg(d.toString(), f.name));
        return int(d.units());
    }
    case FieldType::Double:
        if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toDouble();
        return v.toDouble();
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate) return v;
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        {
            QString s = v.toString().trimmed();
            // The first form that gives a valid date wins. Text that matches none becomes an empty
            // date, not an Error.
            for (const char* fmt : {"yyyy.MM.dd", "yyyy-MM-dd", "yyyyMMdd", "yyyy/MM/dd"}) {
                QDate d = QDate::fromString(s, QLatin1String(fmt));
                if (d.isValid()) return d;
            }
            return QDate();
        }
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDateTime) return v;
        if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        return QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    case FieldType::Logical:
        if (v.typeId() == QMetaType::QString) {
            // Text that is not in this list is false, "YES" and "2" included, and case and outer
            // spaces do not matter.
            QString s = v.toString().trimmed().toUpper();
            return s == u"T" || s == u"Y" || s == u".T." || s == u"TRUE" || s == u"1";
        }
        return v.toBool();
    }
    return v;
}

// ---------------------------------------------------------------- Cursor

int Cursor::fieldIndex(QStringView name) const
{
    const Structure& s = structure();
    // Only the name asked for is trimmed, not the names in the structure; of two fields with the
    // same name the first is found.
    QStringView n = name.trimmed();
    for (int i = 0; i < s.size(); ++i)
        if (s[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The strict form of fieldIndex: an unknown name is an Error here, where fieldIndex answers -1 and
// leaves the decision to the caller.
int Cursor::field(QStringView name) const
{
    int i = fieldIndex(name);
    if (i < 0) throw Error(QStringLiteral("필드가 없습니다: %1").arg(name.toString()), errors::Field);
    return i;
}

// The filter comes last, so it runs only for records that exist and are not hidden as deleted. It
// sees the record through readingRecno_, which is why the pointer stays where it is even when the
// filter throws.
bool Cursor::visible(int recno) const
{
    if (recno < 1 || recno > recordCount()) return false;
    if (hideDeleted_ && readDeleted(recno)) return false;
    if (filter_) {
        ReadingScope reading(const_cast<Cursor*>(this)->readingRecno_, recno);
        return filter_(*this);
    }
    return true;
}

int Cursor::positions() const
{
    if (orderKey_) {
        rebuildOrder();
        return int(order_.size());
    }
    return recordCount();
}

// Reads order_ as it stands, without a rebuild. Call positions() or orderPos() first, as the moves
// here do, and keep pos within 0 and positions() - 1.
int Cursor::recnoAt(int pos) const { return orderKey_ ? order_[pos] : pos + 1; }

// The reverse of recnoAt. With an order, a record number outside it gives -1; without one the
// number is not checked.
int Cursor::orderPos(int recno) const
{
    if (!orderKey_) return recno - 1;
    rebuildOrder();
    if (recno < 1 || recno > int(posOf_.size())) return -1;
    return posOf_[recno - 1];
}

// Key order; equal keys keep physical order.
bool Cursor::keyLess(int a, int b) const
{
    // Descending turns only the key comparison around. Keys B, A, B for records 1 to 3 give 1, 3,
    // 2 in descending order, with the equal ones still by record number.
    int c = QString::compare(keys_[a - 1], keys_[b - 1], Qt::CaseSensitive);
    if (c != 0) return descending_ ? c > 0 : c < 0;
    return a < b;
}

void Cursor::rebuildOrder() const
{
    if (!orderKey_) return;
    int n = recordCount();
    // A record count that differs from the number of keys shows that records came or went, even
    // when nobody set the dirty flag.
    if (!orderDirty_ && int(keys_.size()) == n) return;
    auto* self = const_cast<Cursor*>(this);
    auto less = [this](int a, int b) { return keyLess(a, b); };
    int old = int(keys_.size());
    ReadingScope reading(self->readingRecno_, 0);
    try {
        // Inserting one by one pays only for few new records: with 800 keys present up to 164 are
        // inserted, and more lead to a full sort. A shrunken table takes the full way as well.
        if (!orderDirty_ && old < n && n - old <= 64 + old / 8) {
            // A few records were added at the end: insert their keys.
            keys_.resize(n);
            for (int r = old + 1; r <= n; ++r) {
                reading.move(r);
                // The key must be stored before the search, because keyLess looks both records up
                // in keys_.
                keys_[r - 1] = orderKey_(*this);
                order_.insert(std::upper_bound(order_.begin(), order_.end(), r, less), r);
            }
        } else {
            // keys_ gets its final size before order_ is complete. If a key function throws in
            // between, the sizes alone would look finished, so the handler below has to set the
            // dirty flag.
            keys_.assign(n, QString());
            for (int r = 1; r <= n; ++r) {
                reading.move(r);
                keys_[r - 1] = orderKey_(*this);
            }
            order_.resize(n);
            for (int i = 0; i < n; ++i) order_[i] = i + 1;
            std::sort(order_.begin(), order_.end(), less);
        }
    } catch (...) {
        // Half-built: built afresh next time.
        orderDirty_ = true;
        throw;
    }
    // posOf_ is order_ turned around: an order of 3, 1, 2 gives the positions 1, 2, 0 for records
    // 1, 2, 3.
    posOf_.resize(n);
    for (int i = 0; i < n; ++i) posOf_[order_[i] - 1] = i;
    orderDirty_ = false;
}

void Cursor::updateKey(int recno)
{
    // A record added since the last rebuild has no key yet, so it has no place to be moved from.
    if (!orderKey_ || orderDirty_ || recno < 1 || recno > int(keys_.size()) || int(order_.size()) != int(keys_.size()))
        return;  // computed on the next rebuild
    QString k;
    try {
        ReadingScope reading(readingRecno_, recno);
        k = orderKey_(*this);
    } catch (...) {
        orderDirty_ = true;
        throw;
    }
    if (k == keys_[recno - 1]) return;
    int from = posOf_[recno - 1];
    // The record leaves the order before its key changes. The binary search needs a sorted list,
    // and the new key under the old place would break that.
    order_.erase(order_.begin() + from);
    keys_[recno - 1] = std::move(k);
    auto at = std::upper_bound(order_.begin(), order_.end(), recno, [this](int a, int b) { return keyLess(a, b); });
    // Taken before the insert, which invalidates the iterator. If record 1 of the order 1, 2, 3
    // now sorts last, from is 0 and to is 2, and the order becomes 2, 3, 1.
    int to = int(at - order_.begin());
    order_.insert(at, recno);
    // Only the positions between the old and the new place moved.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) posOf_[order_[i] - 1] = i;
}

// Tests `from` itself first, then goes on by `step`. A start outside the positions gives -1 at
// once, so callers may pass one before the first or one past the last.
int Cursor::nextVisible(int from, int step) const
{
    int n = positions();
    for (int p = from; p >= 0 && p < n; p += step)
        if (visible(recnoAt(p))) return p;
    return -1;
}

// Both end flags are cleared, so a caller that wants bof_ sets it afterwards, as skip does at the
// top. `jump` is false only for the single steps of skip, which do not call positioned().
void Cursor::setPosition(int recno, bool jump)
{
    recno_ = recno;
    eof_ = bof_ = false;
    if (jump) positioned();
}

// Counts by record number, since the order makes no difference to the count and no keys have to be
// built.
int Cursor::visibleCount() const
{
    const_cast<Cursor*>(this)->sync();
    int n = recordCount(), c = 0;
    for (int r = 1; r <= n; ++r)
        if (visible(r)) ++c;
    return c;
}

// When no record is visible the pointer goes one past the last record with both end flags set, the
// same state goBottom leaves.
void Cursor::goTop()
{
    sync();
    int p = nextVisible(0, 1);
    if (p < 0) {
        recno_ = recordCount() + 1;
        eof_ = bof_ = true;
    } else {
        setPosition(recnoAt(p));
    }
}

void Cursor::goBottom()
{
    sync();
    int p = nextVisible(positions() - 1, -1);
    if (p < 0) {
        recno_ = recordCount() + 1;
        eof_ = bof_ = true;
    } else {
        setPosition(recnoAt(p));
    }
}

// Neither the filter nor the deleted mark is checked, so this can land on a record that skip would
// pass over.
void Cursor::go(int recno)
{
    if (recno > recordCount()) sync();  // perhaps appended elsewhere
    if (recno < 1 || recno > recordCount()) {
        recno_ = recordCount() + 1;
        eof_ = true;
        bof_ = false;
        return;
    }
    setPosition(recno);
}

void Cursor::skip(int n)
{
    if (n == 0) return;
    int step = n > 0 ? 1 : -1;
    int count = n > 0 ? n : -n;
    int pos;
    if (eof_) {
        if (step > 0) return;
        // Backing up from the end starts one past the last position, so skip(-1) lands on the last
        // visible record.
        pos = positions();  // from past the end
    } else {
        pos = orderPos(recno_);
        // A record without a place in the order is treated as standing just before the first
        // position or just after the last, depending on the direction.
        if (pos < 0) pos = step > 0 ? -1 : positions();
    }
    for (int i = 0; i < count; ++i) {
        // Hidden records do not count as steps: with positions 0, 2 and 4 visible, skip(2) from 0
        // ends at 4.
        int p = nextVisible(pos + step, step);
        if (p < 0 && step > 0) {
            // Another station may have appended meanwhile.
            int before = recordCount();
            sync();
            if (recordCount() != before) {
                // The sync may have changed the order, so the place is looked up again from
                // recno_, which holds the last record reached.
                pos = orderPos(recno_);
                p = pos < 0 ? -1 : nextVisible(pos + 1, 1);
            }
        }
        if (p < 0) {
            if (step > 0) {
                recno_ = recordCount() + 1;
                eof_ = true;
                bof_ = false;
            } else {
                // Going back past the top leaves the pointer on the first visible record with bof_
                // set, unlike the forward case, which leaves the records altogether.
                int top = nextVisible(0, 1);
                if (top < 0) {
                    recno_ = recordCount() + 1;
                    eof_ = bof_ = true;
                } else {
                    setPosition(recnoAt(top));
                    bof_ = true;
                }
            }
            return;
        }
        pos = p;
        setPosition(recnoAt(p), false);
    }
}

// A pointer at the end stays there, and one on a record that is still visible does not move.
void Cursor::refreshPosition()
{
    if (!eof_ && !visible(recno_)) goTop();
}

void Cursor::setFilter(Predicate filter)
{
    filter_ = std::move(filter);
    refreshPosition();
}

// The new order is built at the first move or search that needs it. The pointer stays on its
// record, and an empty key function brings back physical order.
void Cursor::setOrder(KeyFunction key, bool descending)
{
    orderKey_ = std::move(key);
    descending_ = descending;
    orderDirty_ = true;
    order_.clear();
    posOf_.clear();
    keys_.clear();
    orderChanged();
}

bool Cursor::seek(const QString& key, bool exact)
{
    if (!orderKey_) throw Error(QStringLiteral("인덱스가 지정되지 않았습니다."));
    sync();
    rebuildOrder();
    // Keys in order; find the first >= key (ascending) then walk while it matches.
    auto cmpLess = [this](int r, const QString& k) {
        int c = QString::compare(keys_[r - 1], k);
        return descending_ ? c > 0 : c < 0;
    };
    // Ascending keys that start with the search text lie together from this point on. Descending
    // order is walked from its beginning instead, without a binary search.
    auto it = descending_ ? order_.begin() : std::lower_bound(order_.begin(), order_.end(), key, cmpLess);
    for (; it != order_.end(); ++it) {
        const QString& k = keys_[*it - 1];
        bool match = exact ? k == key : k.startsWith(key);
        // With keys A1, B1, B2, C1 an inexact search for B tries B1 first and, if that is hidden,
        // B2; C1 then ends the walk. An exact search for B stops at B1 and finds nothing.
        if (match && visible(*it)) {
            setPosition(*it);
            return true;
        }
        if (!descending_ && !match) break;
    }
    recno_ = recordCount() + 1;
    eof_ = true;
    bof_ = false;
    return false;
}

bool Cursor::locate(const Predicate& pred, bool fromNext)
{
    int start = 0;
    if (!fromNext) sync();
    if (fromNext) {
        if (eof_) return false;
        // Continues behind the current record. At the end of the file the call has already
        // returned false without moving.
        start = orderPos(recno_) + 1;
    }
    int n = positions();
    for (int p = start; p < n; ++p) {
        int r = recnoAt(p);
        if (!visible(r)) continue;
        bool ok;
        {
            // The inner block ends the reading before setPosition, so that whatever positioned()
            // reads comes from the record found.
            ReadingScope reading(readingRecno_, r);
            ok = pred(*this);
        }
        if (ok) {
            setPosition(r);
            return true;
        }
    }
    recno_ = recordCount() + 1;
    eof_ = true;
    bof_ = false;
    return false;
}

// Each record is made current, so fn can replace or delete it. If fn changes the order key, the
// next step goes on from the record's new place; visibleRecords() gives a list that such changes
// do not disturb.
void Cursor::scan(const std::function<void(Cursor&)>& fn)
{
    for (goTop(); !eof_; skip()) fn(*this);
}

std::vector<int> Cursor::visibleRecords() const
{
    const_cast<Cursor*>(this)->sync();
    std::vector<int> out;
    const int n = positions();
    for (int p = 0; p < n; ++p)
        if (const int r = recnoAt(p); visible(r)) out.push_back(r);
    return out;
}

// The pointer and its flags do not move. A number past the end reads as blanks, while 0 means no
// reading and gives the current record.
void Cursor::readRecord(int recno, const std::function<void(const Cursor&)>& fn) const
{
    ReadingScope reading(const_cast<Cursor*>(this)->readingRecno_, recno);
    fn(*this);
}

QVariant Cursor::value(int f) const
{
    int r = readingRecno_ ? readingRecno_ : recno_;
    if (f < 0 || f >= fieldCount()) throw Error(QStringLiteral("필드 번호가 잘못되었습니다: %1").arg(f));
    if (r < 1 || r > recordCount()) return blankValue(structure()[f]);
    return readValue(r, f);
}

QString Cursor::text(QStringView name) const
{
    QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    return v.toString();
}

Decimal Cursor::number(QStringView name) const { return number(field(name)); }

Decimal numberOf(const Field& f, const QVariant& v)
{
    // Text keeps the places it is written with.
    if (f.type == FieldType::Character || f.type == FieldType::Memo) return leadingNumber(v.toString());
    // Other types are rounded to the decimals of the field, and a value that does not fit is
    // reported under its name.
    return toDecimal(v, f.decimals, f.name);
}

int integerOf(const Field& f, const Decimal& d)
{
    std::int64_t v = d.toInt();
    // Checked in 64 bits, so that a large number is an Error and not a wrapped int.
    if (v < INT32_MIN || v > INT32_MAX) numberTooLarge(QStringLiteral("%1 = %2").arg(f.name).arg(v));
    return int(v);
}

Decimal Cursor::number(int index) const { return numberOf(structure()[index], value(index)); }

int Cursor::integer(QStringView name) const
{
    std::int64_t v = number(name).toInt();
    if (v < INT32_MIN || v > INT32_MAX) numberTooLarge(QStringLiteral("%1 = %2").arg(name.toString()).arg(v));
    return int(v);
}

int Cursor::integer(int index) const { return integerOf(structure()[index], number(index)); }

QDate Cursor::date(QStringView name) const
{
    QVariant v = value(name);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    // The temporary field serves only to pick the conversion; coerce uses nothing but its type for
    // dates.
    return coerce(Field{QString(), FieldType::Date, 8, 0}, v).toDate();
}

QDateTime Cursor::dateTime(QStringView name) const
{
    return coerce(Field{QString(), FieldType::DateTime, 8, 0}, value(name)).toDateTime();
}

bool Cursor::logical(QStringView name) const { return coerce(Field{QString(), FieldType::Logical, 1, 0}, value(name)).toBool(); }

void Cursor::replace(int f, const QVariant& v)
{
    if (eof_ || recno_ < 1 || recno_ > recordCount()) throw Error(QStringLiteral("파일의 끝에서는 바꿀 수 없습니다."));
    if (f < 0 || f >= fieldCount()) throw Error(QStringLiteral("필드 번호가 잘못되었습니다: %1").arg(f));
    // Comes before the conversion, because MemoryCursor may widen the field here and coerce cuts
    // the text to the width it then finds.
    beforeWrite(f, v);
    writeValue(recno_, f, coerce(structure()[f], v));
    // Last, since the key function reads the value just stored.
    updateKey(recno_);
}

void Cursor::appendBlank()
{
    int r = addBlankRecord();
    setPosition(r);
}

int Cursor::appendFrom(Cursor& source)
{
    const Structure& mine = structure();
    std::vector<int> from(mine.size());
    // Fields are matched by name, not by place. -1 marks one the source lacks, which stays blank
    // in the new records.
    for (int i = 0; i < mine.size(); ++i) from[i] = source.fieldIndex(mine[i].name);
    // Collected and converted first, so that a cursor can be appended to itself and a value
    // that does not fit stops the append before any record is added.
    std::vector<std::vector<std::pair<int, QVariant>>> rows;
    int savedRecno = source.recno_;
    bool savedEof = source.eof_, savedBof = source.bof_;
    auto restore = [&] {
        source.recno_ = savedRecno;
        source.eof_ = savedEof;
        source.bof_ = savedBof;
    };
    try {
        for (source.goTop(); !source.eof(); source.skip()) {
            std::vector<std::pair<int, QVariant>> row;
            for (int i = 0; i < mine.size(); ++i)
                if (from[i] >= 0) row.emplace_back(i, coerce(mine[i], source.value(from[i])));
            rows.push_back(std::move(row));
        }
    } catch (...) {
        restore();
        throw;
    }
    // Before the records are added, so that a cursor appended to itself still ends on its last new
    // record. With no rows it stays where it was.
    restore();
    for (const auto& row : rows) setPosition(addRecord(row));
    return int(rows.size());
}

void Cursor::appendRecord(const QVariantMap& values)
{
    std::vector<std::pair<int, QVariant>> converted;
    // Names the cursor does not have are passed over. The conversions all happen before addRecord,
    // so a value that does not fit adds no record.
    for (auto it = values.begin(); it != values.end(); ++it) {
        int f = fieldIndex(it.key());
        if (f >= 0) converted.emplace_back(f, coerce(structure()[f], it.value()));
    }
    setPosition(addRecord(converted));
}

// Expects values already converted to their fields. No key is updated here: the next rebuild
// notices the grown record count and computes it from the finished record.
int Cursor::addRecord(const std::vector<std::pair<int, QVariant>>& values)
{
    int r = addBlankRecord();
    for (const auto& [f, v] : values) writeValue(r, f, v);
    return r;
}

bool Cursor::isDeleted() const
{
    // Follows the record being read, as value() does, so a filter can ask about the record it is
    // testing.
    if (readingRecno_) return readingRecno_ <= recordCount() && readDeleted(readingRecno_);
    if (eof_ || recno_ < 1 || recno_ > recordCount()) return false;
    return readDeleted(recno_);
}

void Cursor::deleteRecord()
{
    // At the end of the file nothing happens, where replace throws. The pointer stays on the
    // record even when deleted ones are hidden, until the next move.
    if (eof_ || recno_ < 1 || recno_ > recordCount()) return;
    writeDeleted(recno_, true);
}

void Cursor::recall()
{
    if (eof_ || recno_ < 1 || recno_ > recordCount()) return;
    writeDeleted(recno_, false);
}

// Needed whenever records change their numbers or are added in bulk. The pointer is corrected only
// if it now lies past the end; eof_, once set, stays set until the next move.
void Cursor::invalidate()
{
    orderDirty_ = true;
    order_.clear();
    posOf_.clear();
    keys_.clear();
    if (recno_ > recordCount()) {
        recno_ = recordCount() + 1;
        eof_ = true;
    }
}

// ---------------------------------------------------------------- MemoryCursor

MemoryCursor::MemoryCursor(Structure structure) : structure_(std::move(structure)) {}

int MemoryCursor::addBlankRecord()
{
    for (const Field& f : structure_) cells_.push_back(blankValue(f));
    deleted_.push_back(0);
    return int(deleted_.size());
}

void MemoryCursor::appendValues(const QVariantList& values)
{
    const qsizetype n = structure_.size();
    // Values beyond the fields are ignored, and missing ones become blanks through coerce.
    for (qsizetype i = 0; i < n; ++i) cells_.push_back(coerce(structure_[i], i < values.size() ? values[i] : QVariant()));
    deleted_.push_back(0);
}

void MemoryCursor::appendRow(const QVariantList& values)
{
    appendValues(values);
    invalidate();
}

void MemoryCursor::insertRow(int recno, const QVariantList& values)
{
    const qsizetype n = structure_.size();
    // Converted into a row of its own first, so that a value that does not fit leaves the stored
    // cells untouched.
    std::vector<QVariant> row;
    row.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) row.push_back(coerce(structure_[i], i < values.size() ? values[i] : QVariant()));
    // 0 or less inserts at the top, and a number past the end appends.
    const int at = std::clamp(recno, 1, recordCount() + 1);
    // Cells lie record after record in one vector: with 4 fields, record 3 starts at cell 8.
    // deleted_ has one entry per record and must get its own at the same place.
    cells_.insert(cells_.begin() + std::ptrdiff_t(size_t(at - 1) * size_t(n)), std::make_move_iterator(row.begin()),
                  std::make_move_iterator(row.end()));
    deleted_.insert(deleted_.begin() + (at - 1), 0);
    invalidate();
}

void MemoryCursor::appendConvertedRows(std::vector<QVariantList> rows)
{
    const size_t n = size_t(structure_.size());
    // At least doubles the space. Reserving just enough for each batch would move all cells on
    // every call: 1000 full cells and 10 rows of 5 reserve 2000, not 1050.
    if (cells_.capacity() < cells_.size() + rows.size() * n) cells_.reserve(std::max(cells_.size() * 2, cells_.size() + rows.size() * n));
    for (QVariantList& values : rows) {
        // The values go in without coerce, so they must already have the type and width of their
        // fields.
        for (size_t i = 0; i < n; ++i) cells_.push_back(i < size_t(values.size()) ? std::move(values[qsizetype(i)]) : QVariant());
        deleted_.push_back(0);
    }
    invalidate();
}

void MemoryCursor::appendConvertedValues(std::vector<QVariant> values)
{
    const size_t n = size_t(structure_.size());
    if (n == 0) return;
    // Only whole records are taken: 11 values for 4 fields make 2 records, and the last 3 values
    // are dropped.
    const size_t records = values.size() / n;
    values.resize(records * n);
    // An empty cursor takes the vector over as it is, without moving cell by cell.
    if (cells_.empty()) cells_ = std::move(values);
    else cells_.insert(cells_.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    deleted_.resize(deleted_.size() + records, 0);
    invalidate();
}

void MemoryCursor::beforeWrite(int field, const QVariant& v)
{
    Field& f = structure_[field];
    if (!textGrows_ || f.type != FieldType::Character) return;
    // Measured in code page bytes, like the field width. A width only grows: 8 bytes into a field
    // of 5 make it 8, while records stored earlier keep their shorter padding.
    const int w = qMin(254, cp949::width(v.toString()));
    if (w > f.width) f.width = w;
}

void MemoryCursor::zap()
{
    cells_.clear();
    deleted_.clear();
    invalidate();
    // With no records left this puts the pointer at record 1 with both end flags set. The
    // structure stays, including widths that have grown.
    goTop();
}

}  // namespace tables
