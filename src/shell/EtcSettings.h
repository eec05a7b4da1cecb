#pragma once
// The first record of `madbf\etc.dbf`: print mode and a few texts (status and
// ready-mix editions only).
#include "common/ProgramState.h"

class WorkFolder;

namespace shell {

// Opens the table for exclusive use, takes its first record and closes it again.
// A missing table, or one held open by another station, throws tables::Error.
void etc_ini(ProgramState& state, const WorkFolder& folder);

}  // namespace shell
