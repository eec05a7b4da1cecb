#pragma once
// The plain-text waybill: one waybill of a print buffer laid out in fixed places for
// the line printer, written to REPORT.txt in the working folder and sent to LPT1.
#include <QByteArray>
#include <QString>

class AppContext;
namespace tables { class Cursor; }

namespace waybill {

// Name of the spool file in the working folder.
inline constexpr char kReportFile[] = "REPORT.txt";

// The page of the waybill record `buffer` is on, with the designations and the shipper
// of the plant settings record `plant` (hoching): 47 lines of code-page-949 bytes, each
// starting with double width off and ending in a line feed. Throws tables::Error when a
// field is missing.
QByteArray plainTextWaybill(const tables::Cursor& buffer, const tables::Cursor& plant);

// Writes `page` to REPORT.txt (replacing it) and sends the same bytes to the line
// printer. A file or device that fails gets a stop box naming it with the system's
// message. True when both went through.
bool printPlainText(AppContext& ctx, const QByteArray& page);

// print_data: prints record 1 of SONG2_PRT for buffer "2", of song3_prt for any other,
// with the plant settings record of area 9.
void print_data(AppContext& ctx, const QString& buffer);

}  // namespace waybill
