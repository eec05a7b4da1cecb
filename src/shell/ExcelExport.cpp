/*
 * Exports work-area rows to a workbook and opens it, packs and unpacks folders, and connects
 * network drives. An export goes through a scratch table: the rows are copied there, written out
 * from it, and the resulting name is stored in ExcelExport, where 엑셀파일열기 finds it. Drive
 * connection reads its list from a table and goes through a DriveMapper, so the same loop works
 * with the system's calls or with substitutes.
 */
#include "shell/ExcelExport.h"

#include "platform/office/Archive.h"
#include "platform/office/IniFile.h"
#include "platform/office/NetworkDrive.h"
#include "platform/office/XlsWriter.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"

#include <QFileInfo>

namespace shell {

QString spreadsheetProgram(const WorkFolder& folder)
{
    const QString path = folder.resolve(QString::fromLatin1(kOfficeSettingsFile));
    // A missing settings file gives the same empty result as having no program named in it.
    if (!QFileInfo::exists(path)) return {};
    return office::IniFile(path).value(QStringLiteral("Excel"), QStringLiteral("program"));
}

void make_excel(AppContext& ctx, ExcelExport& state, const QString& f_name1)
{
    tables::DataSession& data = ctx.data();
    const int area = data.currentArea();
    tables::Cursor* source = data.current();
    if (!source) throw tables::Error(QStringLiteral("내보낼 작업 영역이 없습니다."));

    ctx.folder.makeFolder(u"temp");
    const QString scratch = ctx.folder.resolve(QString::fromLatin1(kExportScratch));
    // The copy walks the rows, so the record number is noted first and restored after; the screen
    // stays on its row.
    const int recno = source->recno();
    tables::copyTo(*source, scratch);
    source->go(recno);

    const ProgramState& s = ctx.state;
    // The name is kept only once the workbook is written, so that opening the last
    // export never opens a file that a failed one left unwritten.
    const QString name = office::excelExportName(f_name1, s.finame, s.start_date.date(), s.end_date.date());
    {
        // The inner block closes the scratch table before the message box waits for the operator.
        auto table = tables::Table::open(scratch, tables::OpenMode::Shared);
        office::writeXls(ctx.folder.resolve(name), *table);
    }
    state.excelfilename = name;
    // The work area noted at the start is made current again, so the caller continues where it
    // was.
    data.select(area);
    ctx.prompter().tell(QString(), QStringLiteral("[ %1 ] 파일이 생성 되었습니다.").arg(state.excelfilename));
}

void 엑셀파일열기(AppContext& ctx, ExcelExport& state)
{
    if (state.excelfilename.isEmpty()) return;
    const QString path = ctx.folder.resolve(state.excelfilename);
    state.oexcel = office::SpreadsheetProgram::open(path, spreadsheetProgram(ctx.folder));
    if (ctx.prompter().confirm(QStringLiteral("종료 확인"), QStringLiteral("엑셀을 종료 하시겠습니까?"))) {
        // On No the object stays in the state, and the program remains under its control until the
        // next open replaces it.
        state.oexcel->quit();
        state.oexcel.reset();
    }
}

int zipfiles(AppContext& ctx, const QString& zipfilename, const QString& sourcedir)
{
    return office::zipFolder(ctx.folder.resolve(zipfilename), ctx.folder.resolve(sourcedir)).code;
}

int unzipfiles(AppContext& ctx, const QString& zipfilename, const QString& targetdir)
{
    return office::unzipFiles(ctx.folder.resolve(zipfilename), ctx.folder.resolve(targetdir)).code;
}

DriveMapper systemDriveMapper()
{
    // Both calls reduce a DriveResult to its code and hand the text over through `why`, which may
    // be null.
    DriveMapper m;
    m.map = [](const QString& local, const QString& remote, QString* why) {
        const office::DriveResult r = office::mapNetworkDrive(local, remote);
        if (why) *why = r.message;
        return r.code;
    };
    m.unmapForced = [](const QString& local, QString* why) {
        const office::DriveResult r = office::unmapNetworkDrive(local, true);
        if (why) *why = r.message;
        return r.code;
    };
    return m;
}

bool drive_연결(AppContext& ctx, Frame* frame) { return drive_연결(ctx, frame, systemDriveMapper()); }

bool drive_연결(AppContext& ctx, Frame* frame, const DriveMapper& mapper)
{
    if (frame) frame->setCaption(QStringLiteral("Network Drive 연결중..."));
    auto drives = tables::Table::open(ctx.folder.resolve(u"TDBF\\DRIVE.DBF"), tables::OpenMode::Shared);
    // Reads the records first, so that a failure below leaves nothing open.
    struct Drive { QString computer, letter, share, query; };
    QList<Drive> list;
    drives->scan([&](tables::Cursor& r) {
        if (!r.text(u"종류").trimmed().startsWith(QStringLiteral("영업"))) return;
        list.append({r.trimmed(u"이름"), r.trimmed(u"drive"), r.trimmed(u"drive1"), r.text(u"조회")});
    });
    drives.reset();

    for (const Drive& d : list) {
        // Letter Z, computer PC1 and share data give the local name Z: and the remote name
        // \\PC1\data.
        const QString local = d.letter + u':';
        const QString remote = QStringLiteral("\\\\") + d.computer + u'\\' + d.share;
        // Stored before the attempt, so after the loop the state describes the last drive tried,
        // including one that failed.
        ctx.state.sha_d = local;
        ctx.state.조회용 = d.query;
        QString why;
        int rc = mapper.map(local, remote, &why);
        if (rc == office::kDriveLetterInUse) {
            // A letter already in use is released by force and mapped once more. The release
            // reports success with the same code as a mapping, so `rc` has to be tested before the
            // second try and again after it.
            rc = mapper.unmapForced(local, &why);
            if (rc == office::kDriveMapped) rc = mapper.map(local, remote, &why);
            if (rc == office::kDriveMapped) {
                ctx.prompter().tell(QStringLiteral("종료 확인"),
                                    QStringLiteral("컴퓨터 이름이 [%1]인 컴퓨터가 %2 로 연결 되었읍니다!!")
                                        .arg(d.computer, d.letter));
                // The notice above belongs to this remapping path; a drive that connects at the
                // first try is silent.
                continue;
            }
        }
        // Reached with the code and text of whichever call came last. Drives connected earlier in
        // the loop stay connected when this returns false.
        if (rc != office::kDriveMapped) {
            QString text = QStringLiteral("영업컴퓨터에 연결되지 않았습니다. 확인하세요");
            if (!why.isEmpty()) text += u'\r' + why;
            ctx.prompter().tell(QString(), text);
            return false;
        }
    }
    return true;
}

}  // namespace shell
