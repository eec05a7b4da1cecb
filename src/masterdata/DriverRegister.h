#pragma once
// The stand-alone driver register CARENG ("MT기사관리"): the rows of car, each a car
// number with a driver, a tare, a telephone and a sequence number carno. The rows
// are kept by the vehicle store steps; the screen is screens/DriverRegisterScreen.h.
#include "context/AppContext.h"

#include <QString>

namespace masterdata {

// Folder of the program on the shared drive, where another station's lock file
// 기사.$$$ is looked for: the context's sharedProgramFolder, or <sha_d>\CHUL.
QString sharedProgramFolder(const AppContext& ctx);

}  // namespace masterdata
