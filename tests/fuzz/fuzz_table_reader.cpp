// Table reader: a table file and its memo file from the input (a 32-bit length of the
// table part first, the memo file after it). Opens the table, walks it both ways, sets an
// order and reads every field. Damage must be an Error; a number field that holds a plain
// number must read as that number at the field's places.
#include "FuzzSupport.h"

#include "platform/tables/Table.h"

#include <QRegularExpression>

#include <cmath>

using namespace tables;

namespace {

struct Raw {
    QByteArray file;
    int headerLength = 0, recordLength = 0;
    std::vector<int> offsets;  // of each field the cursor shows, in the record
};

// The layout read from the header bytes alone, as far as they go.
Raw layoutOf(const QByteArray& file)
{
    Raw r;
    r.file = file;
    if (file.size() < 32) return r;
    const auto* u = reinterpret_cast<const unsigned char*>(file.constData());
    r.headerLength = u[8] | u[9] << 8;
    r.recordLength = u[10] | u[11] << 8;
    int offset = 1;
    for (int pos = 32; pos + 32 <= std::min<int>(r.headerLength, int(file.size())) && u[pos] != 0x0D; pos += 32) {
        const char type = char(u[pos + 11]);
        const int width = u[pos + 16];
        if (!(type == '0' || (u[pos + 18] & 0x01))) r.offsets.push_back(offset);
        offset += width;
    }
    return r;
}

// The text of a plain number ("  -12.50"), or an empty one.
QByteArray plainNumber(const QByteArray& raw)
{
    QByteArray t = raw;
    while (!t.isEmpty() && (t.back() == ' ' || t.back() == '\0')) t.chop(1);
    qsizetype i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    t = t.mid(i);
    // \z, not $: "$" also matches before a final line break, and "3.4\n" is no plain number.
    static const QRegularExpression plain(QStringLiteral(R"(^[-+]?(\d+\.?\d*|\.\d+)\z)"));
    return plain.match(QString::fromLatin1(t)).hasMatch() ? t : QByteArray();
}

void checkNumber(const Raw& raw, const Table& t, int recno, int field, const Decimal& d)
{
    const Field& f = t.structure()[field];
    FUZZ_CHECK(d.scale() == f.decimals);
    if (raw.headerLength == 0 || size_t(field) >= raw.offsets.size()) return;
    const qint64 at = raw.headerLength + qint64(recno - 1) * raw.recordLength + raw.offsets[size_t(field)];
    if (at + f.width > raw.file.size()) return;
    const QByteArray text = plainNumber(raw.file.mid(at, f.width));
    if (text.isEmpty()) return;
    const long double expected = std::strtold(text.constData(), nullptr);
    const long double got = (long double)d.units() / std::pow(10.0L, f.decimals);
    const long double tolerance = 0.5L * std::pow(10.0L, -f.decimals) + std::fabs(expected) * 1e-15L + 1e-30L;
    FUZZ_CHECK(std::fabs(got - expected) <= tolerance);
}

void readRecord(const Raw& raw, Table& t)
{
    for (int f = 0; f < t.fieldCount(); ++f) {
        try {
            const QVariant v = t.value(f);
            const FieldType type = t.structure()[f].type;
            if ((type == FieldType::Numeric || type == FieldType::Float) && !t.eof())
                checkNumber(raw, t, t.recno(), f, v.value<Decimal>());
        } catch (const Error&) {
            // A damaged value is reported, and the next one is read.
        }
    }
    try {
        t.isDeleted();
    } catch (const Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const quint32 length = in.le32();
    const QByteArray table = in.take(length), memo = in.rest();
    const QString path = fuzz::scratchPath(QStringLiteral("read.dbf"));
    fuzz::writeFile(path, table);
    fuzz::writeFile(fuzz::scratchPath(QStringLiteral("read.fpt")), memo);
    fuzz::writeFile(fuzz::scratchPath(QStringLiteral("read.dbt")), memo);
    const Raw raw = layoutOf(table);
    try {
        auto t = Table::open(path);
        t->setHideDeleted(false);
        int steps = 0;
        for (t->goTop(); !t->eof() && steps < 2000; t->skip(), ++steps) readRecord(raw, *t);
        for (t->goBottom(); !t->bof() && steps < 4000; t->skip(-1), ++steps) readRecord(raw, *t);
        t->setHideDeleted(true);
        if (t->fieldCount() > 0) {
            t->setOrder(t->structure()[0].name);
            for (t->goTop(); !t->eof() && steps < 6000; t->skip(), ++steps) readRecord(raw, *t);
        }
    } catch (const Error&) {
        // Damage is an Error, never a crash.
    }
    return 0;
}
