#pragma once
// The batch-record generator of a mixer unit (SUPER1, SUPER2): the day table's loads
// cut into batches, each with set quantities from its mix design, generated quantities
// drawn within the unit's tolerances, a batch time counted back from the waybill time
// and (unit 1) five generated plant temperatures; the batch table DS<yymmdd>, the
// print file RE<yymmdd>.TXT and the totals tables. Nothing is read from a panel: the
// values are generated, and the print file's headers say so.
//
// It works on the areas that the set-up screen opened (RAND1, PP, ETC, REV, HAB,
// DAYHAB, MONHAB), the day table SONG_DATA (area 54) and the batch table in area 99.
#include "context/AppContext.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tables { class Table; }

namespace process {

// A generated quantity drawn for a set quantity share × tonnes: d from the last two digits
// of r × (seconds since midnight) × 1000; an even 100d goes up within the plus
// tolerance to the next multiple of the last digit above, an odd one down within the
// minus tolerance to the multiple at or below.
Decimal F_RAND(AppContext& ctx, const Decimal& share, const Decimal& tonnes, const Decimal& plusPct,
               const Decimal& minusPct, const Decimal& lastDigit, int decimals);

// A load's tonnes as batched: LUBE to one decimal; tenths 0 kept, 1-4 down to whole
// tonnes, 5-6 whole plus 0.5, 7-9 rounded to whole tonnes.
Decimal loadTonnes(const Decimal& lube);
// Full batches of `batch` tonnes, then the rest when there is one.
QList<Decimal> batchSizes(const Decimal& tonnes, const Decimal& batch);

// A batch time in seconds as the record (HH:MM:SS) and the print (HH:MM) write it;
// `seconds` grows by 60 when its seconds round to 60. Past midnight counts from 00, a
// time before midnight is the previous day's clock time.
struct BatchTime {
    QString record;
    QString print;
};
BatchTime batchTimeText(double& seconds);

// The check the process screen runs before it empties the batch table. RAND without
// its second row, a batch size of 0 or less, or a last digit of 0 or less of a material
// with a share refuse with "작업중지"; loads whose product has no mix design are named
// in one question ("배합 확인"), and No stops. True: the generator may run.
bool checkBeforeRun(AppContext& ctx);

enum class RunEnd {
    Finished,  // every load of the window, the totals question answered
    Empty,     // no load in the window: an empty print file
    Stopped,   // a load with no time or no tonnes ended the run before it
    Failed,    // the print file could not be written
};
struct RunResult {
    RunEnd end = RunEnd::Finished;
    int loads = 0;
    int batches = 0;
};

using TextSink = std::function<void(const QString&)>;
// SUPER<hogi>: the unit's run over the day table. Each piece of print text goes to
// `edit1` too.
RunResult generateBatches(AppContext& ctx, const TextSink& edit1 = {});

// The batch table opened for the run: DS<yymmdd> of the work date made from its
// template when missing, exclusively in area 99, emptied.
tables::Table& openBatchTable(AppContext& ctx);

}  // namespace process
