/*
 * Picks the shared program folder; a non-empty context setting wins over the sha_d path.
 */
#include "masterdata/DriverRegister.h"

namespace masterdata {

QString sharedProgramFolder(const AppContext& ctx)
{
    if (!ctx.sharedProgramFolder.isEmpty()) return ctx.sharedProgramFolder;
    return ctx.state.sha_d.trimmed() + QStringLiteral("\\CHUL");
}

}  // namespace masterdata
