#include "masterdata/MasterData.h"
