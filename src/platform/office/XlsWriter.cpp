/*
 * Builds an Excel 5 workbook in memory and saves it in one go. worksheet() walks the cursor and
 * emits cell records, globals() emits the workbook records that go before them, and compoundFile()
 * wraps the joined stream in sectors with an allocation table. Cells refer to formats by position,
 * so the order in which globals() writes its XF records has to agree with the index constants. The
 * limits on rows and columns are checked in xlsWorkbook() before any record is built, and the
 * narrowing casts further down rely on that.
 */
#include "platform/office/XlsWriter.h"

#include "common/Cp949.h"

#include <QDate>
#include <QDateTime>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace office {

namespace {

void put8(QByteArray& b, quint8 v) { b.append(char(v)); }
// Low byte first, as both the records and the compound file require; put32 builds on this order.
void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}
// Copies the bit pattern and writes it low word first, so the result does not depend on the byte
// order of the machine.
void putDouble(QByteArray& b, double d)
{
    quint64 u;
    std::memcpy(&u, &d, sizeof u);
    put32(b, quint32(u & 0xFFFFFFFFu));
    put32(b, quint32(u >> 32));
}
// Overwrites bytes in place, unlike the put functions; the array must already reach at + 3.
void set32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void set16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// ---- compound file

constexpr int kSector = 512;
// kFree marks unused slots in the allocation tables, while kNoStream has the same value but stands
// for a missing link in a directory entry.
constexpr quint32 kFree = 0xFFFFFFFFu;
constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFatSector = 0xFFFFFFFDu;
constexpr quint32 kDifatSector = 0xFFFFFFFCu;
constexpr quint32 kNoStream = 0xFFFFFFFFu;
// Readers look for shorter streams in a mini stream, which is not written here; compoundFile()
// therefore pads up to this size.
constexpr int kMiniStreamCutoff = 4096;

// Builds one 128-byte entry. The name field has room for 31 UTF-16 units and a terminator; "Book"
// is recorded with a length of (4 + 1) * 2 = 10 bytes. An empty name leaves an unused slot.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    if (!name.isEmpty()) {
        const QString n = name.left(31);
        for (int i = 0; i < n.size(); ++i) set16(e, 2 * i, n[i].unicode());
        set16(e, 64, quint16((n.size() + 1) * 2));  // bytes, terminator included
        e[67] = 1;                                  // black
    }
    e[66] = char(type);
    // No left or right sibling: the root has a single child, so no tree has to be balanced.
    set32(e, 68, kNoStream);
    set32(e, 72, kNoStream);
    set32(e, 76, child);
    set32(e, 116, start);
    set32(e, 120, size);
    return e;
}

// ---- BIFF5 records

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                  kFormat = 0x041E, kXf = 0x00E0, kStyle = 0x0293, kBoundsheet = 0x0085, kDimensions = 0x0200,
                  kWindow2 = 0x023E, kLabel = 0x0204, kNumber = 0x0203, kBoolErr = 0x0205;

// These are positions in the XF list, not free numbers: globals() writes 15 style XFs (0 to 14)
// and then these three in this order.
constexpr quint16 kCellXf = 15, kDateXf = 16, kDateTimeXf = 17;
// Numbers below 164 belong to built-in formats, so own formats start here.
constexpr quint16 kDateFormat = 164, kDateTimeFormat = 165;

// The length field has 16 bits. The longest record made here is a label: 6 bytes of cell head, 2
// of length and up to 255 of text.
void record(QByteArray& out, quint16 id, const QByteArray& data)
{
    put16(out, id);
    put16(out, quint16(data.size()));
    out += data;
}

QByteArray bof(quint16 type)
{
    QByteArray d;
    put16(d, 0x0500);  // BIFF5
    put16(d, type);
    put16(d, 2412);    // build and year of an Excel 5 file
    put16(d, 1993);
    return d;
}

// Code-page text with a one-byte length, at most 255 bytes.
QByteArray shortText(QStringView text)
{
    const QByteArray bytes = cp949::encode(cp949::left(text, 255));
    QByteArray d;
    put8(d, quint8(bytes.size()));
    return d + bytes;
}

// A cell XF with a number format must also flag that format as its own; without the flag a reader
// may take the parent style's format and show dates as bare numbers.
QByteArray xf(quint16 format, bool style)
{
    QByteArray d;
    put16(d, 0);                               // font
    put16(d, format);
    put16(d, style ? 0xFFF5 : 0x0001);         // locked; style XFs have no parent
    put16(d, quint16(0x0020 | (!style && format ? 0x0400 : 0)));  // bottom aligned; own number format
    put32(d, 0x40u | (0x41u << 7));            // automatic pattern colours, no fill, no border
    put32(d, 0);
    return d;
}

// Replaces the characters Excel forbids in sheet names, so "a/b" becomes "a_b", then trims and
// cuts to the 31 characters allowed. A name with nothing left becomes "Sheet1".
QString sheetNameFor(const QString& name)
{
    QString s = name;
    for (QChar& c : s)
        if (QStringView(u":\\/?*[]").contains(c)) c = u'_';
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

QByteArray globals(const QString& sheetName, quint32 sheetOffset)
{
    QByteArray g;
    record(g, kBof, bof(0x0005));
    {
        QByteArray d;
        // Must match the encoding used by shortText() and labelCell(), since readers decode the
        // text by this number.
        put16(d, 949);
        record(g, kCodepage, d);
    }
    {
        QByteArray d;
        for (quint16 v : {0, 0, 0x3A5C, 0x2328, 0x0038, 0, 0, 1, 0x0258}) put16(d, v);
        record(g, kWindow1, d);
    }
    // The four entries are identical, and xf() refers to font 0.
    for (int i = 0; i < 4; ++i) {
        QByteArray d;
        put16(d, 200);     // 10 pt
        put16(d, 0);
        put16(d, 0x7FFF);  // automatic colour
        put16(d, 400);
        put16(d, 0);
        put8(d, 0);
        put8(d, 0);
        put8(d, 129);      // Hangul character set
        put8(d, 0);
        record(g, kFont, d + shortText(u"굴림"));
    }
    for (auto [index, code] : {std::pair{kDateFormat, u"yyyy.mm.dd"}, std::pair{kDateTimeFormat, u"yyyy.mm.dd hh:mm:ss"}}) {
        QByteArray d;
        // The index stored with the format code is what xf() names, so both must use the same
        // constant.
        put16(d, index);
        record(g, kFormat, d + shortText(QStringView(code)));
    }
    // These fill positions 0 to 14, so the next XF lands on kCellXf; adding or removing one shifts
    // the format of every cell.
    for (int i = 0; i < 15; ++i) record(g, kXf, xf(0, true));
    record(g, kXf, xf(0, false));
    record(g, kXf, xf(kDateFormat, false));
    record(g, kXf, xf(kDateTimeFormat, false));
    {
        QByteArray d;
        put16(d, 0x8000);  // built-in style on XF 0
        put8(d, 0);        // Normal
        put8(d, 0xFF);
        record(g, kStyle, d);
    }
    {
        QByteArray d;
        // Position of the sheet's BOF record counted from the start of the stream, not of the
        // file.
        put32(d, sheetOffset);
        put8(d, 0);  // visible
        put8(d, 0);  // worksheet
        record(g, kBoundsheet, d + shortText(sheetName));
    }
    record(g, kEof, {});
    return g;
}

// Row and column count from 0. The casts lose nothing as long as the sheet keeps to kXlsMaxRows
// and kXlsMaxColumns.
void cellHead(QByteArray& d, int row, int col, quint16 xfIndex)
{
    put16(d, quint16(row));
    put16(d, quint16(col));
    put16(d, xfIndex);
}

// The limit of 255 counts encoded bytes, not characters. Empty text writes no record, which leaves
// the cell empty.
void labelCell(QByteArray& s, int row, int col, QStringView text)
{
    const QByteArray bytes = cp949::encode(cp949::left(text, 255));
    if (bytes.isEmpty()) return;
    QByteArray d;
    cellHead(d, row, col, kCellXf);
    put16(d, quint16(bytes.size()));
    record(s, kLabel, d + bytes);
}

void numberCell(QByteArray& s, int row, int col, double v, quint16 xfIndex = kCellXf)
{
    QByteArray d;
    cellHead(d, row, col, xfIndex);
    putDouble(d, v);
    record(s, kNumber, d);
}

// Days since the spreadsheet's day 0, valid from 1900-03-01 (the format's day 60
// is a 29 February 1900 that never was).
const QDate kDayZero(1899, 12, 30);
// This date comes out as 61, the first serial on which the calendar and the spreadsheet agree;
// earlier dates are written as text instead.
const QDate kFirstSerialDate(1900, 3, 1);

// Picks the cell type from the type of the variant. Invalid dates write nothing, and types without
// a case of their own go out as text.
void valueCell(QByteArray& s, int row, int col, const QVariant& v)
{
    // Decimal is a registered type without a constant for the switch, so it is tested first.
    if (v.metaType() == QMetaType::fromType<Decimal>()) return numberCell(s, row, col, v.value<Decimal>().toDouble());
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return numberCell(s, row, col, v.toDouble());
    case QMetaType::Bool: {
        QByteArray d;
        cellHead(d, row, col, kCellXf);
        put8(d, v.toBool() ? 1 : 0);
        put8(d, 0);  // a boolean, not an error
        record(s, kBoolErr, d);
        return;
    }
    case QMetaType::QDate: {
        const QDate date = v.toDate();
        if (!date.isValid()) return;
        if (date < kFirstSerialDate) return labelCell(s, row, col, date.toString(QStringLiteral("yyyy.MM.dd")));
        return numberCell(s, row, col, double(kDayZero.daysTo(date)), kDateXf);
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        if (!t.isValid()) return;
        if (t.date() < kFirstSerialDate)
            return labelCell(s, row, col, t.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
        // The time is a fraction of a day: 1900-03-01 18:00 gives 61 + 64800000 / 86400000 =
        // 61.75.
        const double serial = double(kDayZero.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
        return numberCell(s, row, col, serial, kDateTimeXf);
    }
    default: {
        QString text = v.toString();
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ') --end;
        // Text made only of blanks shrinks to nothing here, and labelCell() then writes no cell.
        labelCell(s, row, col, QStringView(text).left(end));
    }
    }
}

// Emits the sheet from BOF to EOF: row 0 takes the field names, and the scan fills the rows from 1
// on.
QByteArray worksheet(tables::Cursor& cursor)
{
    const tables::Structure& fields = cursor.structure();
    const int rows = cursor.visibleCount() + 1;
    const int cols = int(fields.size());

    QByteArray s;
    record(s, kBof, bof(0x0010));
    {
        QByteArray d;
        put16(d, 0);
        // The upper bounds are one past the last index: 10 records and the header give rows 0 to
        // 10 and the value 11.
        put16(d, quint16(rows));
        put16(d, 0);
        put16(d, quint16(cols));
        put16(d, 0);
        record(s, kDimensions, d);
    }
    {
        QByteArray d;
        put16(d, 0x06B6);  // grid lines, headings, zeros, selected, shown
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        record(s, kWindow2, d);
    }
    for (int c = 0; c < cols; ++c) labelCell(s, 0, c, fields[c].name);

    const int saved = cursor.recno();
    const bool wasEof = cursor.eof();
    int row = 1;
    cursor.scan([&](tables::Cursor& cur) {
        for (int c = 0; c < cols; ++c) valueCell(s, row, c, cur.value(c));
        ++row;
    });
    // The scan moves the record pointer; it is set back only if the cursor was not at its end
    // before.
    if (!wasEof) cursor.go(saved);

    record(s, kEof, {});
    return s;
}

}  // namespace

// Sectors are numbered from 0 after the header and lie in the order stream, directory, FAT, DIFAT.
// The sector numbers computed below depend on the pieces being joined in that order at the end.
QByteArray compoundFile(const QString& streamName, QByteArray stream)
{
    if (stream.size() < kMiniStreamCutoff) stream.append(QByteArray(kMiniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // FAT sectors hold 128 entries; beyond 109 of them the list goes on in DIFAT sectors of 127.
    int fatSectors = 1, difatSectors = 0;
    // The tables occupy sectors that they must list themselves, so growing them can call for more.
    // With 127 stream sectors the total is 129, which needs 2 FAT sectors; the total of 130 still
    // fits in 2, and the loop ends.
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + 127) / 128;
        // The 110th FAT sector calls for the first DIFAT sector: (110 - 109 + 126) / 127 = 1.
        const int needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat <= fatSectors && needDifat <= difatSectors) break;
        fatSectors = std::max(fatSectors, needFat);
        difatSectors = std::max(difatSectors, needDifat);
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);

    QByteArray header(kSector, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), signature, 8);
    set16(header, 24, 0x003E);
    set16(header, 26, 0x0003);
    set16(header, 28, 0xFFFE);
    set16(header, 30, 9);  // 512-byte sectors
    set16(header, 32, 6);  // 64-byte mini sectors
    set32(header, 44, quint32(fatSectors));
    set32(header, 48, dirSector);
    set32(header, 56, kMiniStreamCutoff);
    set32(header, 60, kEndOfChain);
    set32(header, 64, 0);
    set32(header, 68, difatSectors ? firstDifat : kEndOfChain);
    set32(header, 72, quint32(difatSectors));
    // The header itself lists the first 109 FAT sectors; the loop over the DIFAT continues from
    // index 109.
    for (int i = 0; i < 109; ++i) set32(header, 76 + 4 * i, i < fatSectors ? firstFat + quint32(i) : kFree);

    QByteArray directory;
    // The child value 1 is the index of the stream's entry, so the stream must stay second in the
    // directory.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // The stream starts at sector 0 because it is the first thing after the header.
    directory += directoryEntry(streamName, 2, kNoStream, 0, streamSize);
    // Two unused entries fill the sector: 4 * 128 = 512 bytes.
    directory += directoryEntry(QString(), 0, kNoStream, 0, 0);
    directory += directoryEntry(QString(), 0, kNoStream, 0, 0);

    QByteArray fat;
    // Each sector names its successor and the last one ends the chain; the padding guarantees at
    // least 8 sectors.
    for (int i = 0; i < streamSectors; ++i) put32(fat, i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain);
    // The directory is one sector long, so its chain ends at once.
    put32(fat, kEndOfChain);
    for (int i = 0; i < fatSectors; ++i) put32(fat, kFatSector);
    for (int i = 0; i < difatSectors; ++i) put32(fat, kDifatSector);
    while (fat.size() < fatSectors * kSector) put32(fat, kFree);

    QByteArray difat;
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < 127; ++i) {
            const int fatIndex = 109 + d * 127 + i;
            put32(difat, fatIndex < fatSectors ? firstFat + quint32(fatIndex) : kFree);
        }
        // The 128th slot links to the next DIFAT sector instead of listing a FAT sector.
        put32(difat, d + 1 < difatSectors ? firstDifat + quint32(d + 1) : kEndOfChain);
    }

    return header + stream + directory + fat + difat;
}

QByteArray xlsWorkbook(tables::Cursor& cursor, const QString& sheetName)
{
    if (cursor.fieldCount() > kXlsMaxColumns)
        throw Error(QStringLiteral("엑셀 시트에 담을 수 있는 열은 %1개까지입니다 (%2개).")
                        .arg(kXlsMaxColumns)
                        .arg(cursor.fieldCount()));
    // The header takes one row, so 16383 records are the most that fit.
    if (cursor.visibleCount() + 1 > kXlsMaxRows)
        throw Error(QStringLiteral("엑셀 시트에 담을 수 있는 행은 %1개까지입니다 (%2개).")
                        .arg(kXlsMaxRows - 1)
                        .arg(cursor.visibleCount()));
    const QString name = sheetNameFor(sheetName);
    const QByteArray sheet = worksheet(cursor);
    // The sheet follows the globals; their size does not depend on the offset.
    const quint32 offset = quint32(globals(name, 0).size());
    return compoundFile(QStringLiteral("Book"), globals(name, offset) + sheet);
}

QString excelExportName(const QString& form, const QString& tag, const QDate& from, const QDate& to)
{
    const QString day = QStringLiteral("yyyyMMdd");
    // Form "A", tag "B" and January 2024 give Excel\A_B_20240101-20240131.xls.
    return QStringLiteral("Excel\\%1_%2_%3-%4.xls").arg(form, tag, from.toString(day), to.toString(day));
}

void writeXls(const QString& path, tables::Cursor& cursor, const QString& sheetName)
{
    // Built before the file is opened, so a cursor that does not fit raises its Error without
    // touching the disk.
    const QByteArray bytes = xlsWorkbook(cursor, sheetName);
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(). If an earlier step
    // fails, commit() is not reached and the temporary file is dropped.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(QStringLiteral("엑셀 파일을 만들 수 없습니다: %1 (%2)").arg(path, f.errorString()));
}

}  // namespace office
