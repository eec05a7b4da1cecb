/*
 * Loads texts and the print mode from the first record of a settings table into the program state.
 * It works on a copy of the state and assigns that back at the end.
 */
#include "shell/EtcSettings.h"

#include "common/WorkFolder.h"
#include "platform/tables/Table.h"

namespace shell {

void etc_ini(ProgramState& s, const WorkFolder& folder)
{
    auto table = tables::Table::open(folder.resolve(u"madbf\\etc.dbf"), tables::OpenMode::Exclusive);
    table->goTop();
    const tables::Cursor& row = *table;
    // Every field is read before any is stored, so a damaged table changes nothing.
    ProgramState read = s;
    // Some fields are trimmed and others keep their text as row.text returns it, so comparisons
    // elsewhere must allow for that difference.
    read.nname_tel = row.trimmed(u"name_tel");
    read.eedit1 = row.text(u"edit1");
    read.yyejung = row.text(u"yejung");
    read.ddong = row.text(u"dong");
    read.ffdrv_name = row.text(u"fdrv_name");
    read.ssdrv_name = row.text(u"sdrv_name");
    read.ff_dir = row.text(u"f_dir");
    read.ss_dir = row.text(u"s_dir");
    read.ccom_name = row.trimmed(u"com_name");
    // A blank name is replaced here, so later code finds a non-empty one.
    if (read.ccom_name.isEmpty()) read.ccom_name = QStringLiteral("출하");
    read.ssha_name = row.trimmed(u"sha_name");
    if (read.ssha_name.isEmpty()) read.ssha_name = QStringLiteral("C");
    read.prt_use = row.text(u"prt_ini");
    s = std::move(read);
}

}  // namespace shell
