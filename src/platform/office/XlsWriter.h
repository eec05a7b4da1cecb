#pragma once
// Excel 5 workbook (BIFF5 in a compound file) with one worksheet: a header row of
// field names, then one row per visible record of a cursor, in its order.
//
// Text is written in code page 949 (a CODEPAGE record says so) with trailing blanks
// removed; a cell holds at most 255 bytes, longer memo text is cut there without
// splitting a character. Numbers are NUMBER cells, dates and date-times numbers with
// the formats "yyyy.mm.dd" and "yyyy.mm.dd hh:mm:ss", logicals BOOLERR cells. Empty
// dates leave the cell empty.
#include "platform/office/Error.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace office {

// Limits of the format: rows (header included) and columns of one sheet.
inline constexpr int kXlsMaxRows = 16384;
inline constexpr int kXlsMaxColumns = 256;

// The workbook as bytes. The cursor's record pointer is put back afterwards.
// Throws Error when the cursor does not fit in one sheet (nothing is cut off).
QByteArray xlsWorkbook(tables::Cursor& cursor, const QString& sheetName = QStringLiteral("Sheet1"));

// Writes the workbook to `path`, replacing a file of that name. The old file stays
// as it was when writing fails. Throws Error with the reason.
void writeXls(const QString& path, tables::Cursor& cursor, const QString& sheetName = QStringLiteral("Sheet1"));

// Name of an export relative to the working folder:
// Excel\<form>_<tag>_<from>-<to>.xls with the dates as yyyymmdd.
QString excelExportName(const QString& form, const QString& tag, const QDate& from, const QDate& to);

// The bytes of a compound file holding one stream `streamName` (up to 31 characters).
// Streams under 4096 bytes are padded to that size so that no mini stream is needed.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

}  // namespace office
