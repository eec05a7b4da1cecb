#pragma once
// Reaching outside the program: the Excel export of a screen's work area and
// opening it in the spreadsheet program, packing and unpacking a folder, and
// mapping the sales computer's shared folder as a network drive.
#include "context/AppContext.h"
#include "platform/office/Spreadsheet.h"
#include "shell/Frame.h"

#include <QString>

#include <functional>
#include <memory>

namespace shell {

// The export state a report screen holds while it is open: `excelfilename` (the
// last workbook written, relative to the working folder; empty until then) and
// `oexcel` (the spreadsheet program started for it, while it runs).
struct ExcelExport {
    QString excelfilename;
    std::unique_ptr<office::SpreadsheetProgram> oexcel;
};

// Scratch table that holds the rows being exported.
inline constexpr const char* kExportScratch = "temp\\MY_DBF3E.DBF";
// Settings file and key naming the spreadsheet program; empty means the desktop's default.
inline constexpr const char* kOfficeSettingsFile = "office.ini";
QString spreadsheetProgram(const WorkFolder& folder);

// Writes the visible rows of the current work area as an Excel 5 workbook
// Excel\<f_name1>_<finame>_<start_date>-<end_date>.xls, replacing one of that name,
// and tells the operator. Errors (folder missing, file in use, too many rows) are
// thrown, and `excelfilename` then keeps the last workbook written.
void make_excel(AppContext& ctx, ExcelExport& state, const QString& f_name1);
// Opens the last workbook in the spreadsheet program and asks whether to end it.
// Does nothing before the first export.
void 엑셀파일열기(AppContext& ctx, ExcelExport& state);

// Packs every ordinary file directly in `sourcedir` into a new archive; 0 when
// done, otherwise the archive library's error code.
int zipfiles(AppContext& ctx, const QString& zipfilename, const QString& sourcedir);
// Unpacks the archive into `targetdir`, keeping its folders; 0 when done.
int unzipfiles(AppContext& ctx, const QString& zipfilename, const QString& targetdir);

// The network drives of TDBF\DRIVE: connects every record whose kind begins with
// 영업 and sets `sha_d` and `조회용`. `frame` (the main window follows it) shows the
// progress caption (may be null). Returns false when a share could not be
// connected: the message has been shown and the program is to end.
bool drive_연결(AppContext& ctx, Frame* frame);

// Mapping calls, replaceable in tests; by default the operating system's.
struct DriveMapper {
    std::function<int(const QString& local, const QString& remote, QString* why)> map;
    std::function<int(const QString& local, QString* why)> unmapForced;
};
DriveMapper systemDriveMapper();
bool drive_연결(AppContext& ctx, Frame* frame, const DriveMapper& mapper);

}  // namespace shell
