#pragma once
// The report renderer the run's prints go through (ctx.printReport): the layout
// with the program-wide values, to the printer (or the reports= PDF folder of
// devices.ini) or as a preview through the context's modal runner. A failure is
// told to the operator and gives false.
#include "context/ReportPrinter.h"

namespace shipment {

ReportPrinter reportPrinter();

}  // namespace shipment
