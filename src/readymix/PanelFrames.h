#pragma once
// What goes to a unit's batch panel: the 11-character load record of a queue slot and
// the frames of units 1 and 2 built from the first three slots (bpdata_put,
// bpdata2_put, bp1_send, bp2_send), and the check character cal_bcc that no frame uses.
#include "common/Decimal.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace tables { class Cursor; }

namespace readymix {

inline constexpr int kRecordWidth = 11;
inline constexpr int kUnitOneFrameWidth = 45;
inline constexpr char kStx = '\x02', kEtx = '\x03';

// The panel reads loads of 0.00 to 9.99 m3 only.
bool loadInRange(const Decimal& lube);

struct LoadRecord {
    QByteArray bytes = QByteArray(kRecordWidth, '0');
    bool refused = false;  // a value the panel cannot read: sent as eleven '0' characters
};

// One slot: class digit, 3-digit mix number, load x 100, 4-digit car number. A free
// slot (code 0) gives eleven '0' characters.
LoadRecord loadRecord(int code, const QString& bcode, const Decimal& lube, const QString& cno);
// The same from a queue row at the cursor's current record, with the production spec
// `t_bcode` when it is not empty, else `bcode`.
LoadRecord loadRecordOf(const tables::Cursor& row);

using SlotRecords = std::array<LoadRecord, 3>;

// Unit 1: record 1, twelve '0', record 2, record 3 (45 bytes).
QByteArray unitOneFrame(const SlotRecords& slots);
// Unit 2: STX, record 1, eleven '0', record 2, record 3, the site name bytes, ETX.
QByteArray unitTwoFrame(const SlotRecords& slots, const QByteArray& site);

// The sum of the character codes modulo 256, as one character (texts up to 60 characters).
QChar cal_bcc(const QString& text);

}  // namespace readymix
