#pragma once
// The batch print file RE<yymmdd>.TXT of a mixer unit, laid out for a wide line
// printer in code page 949 (columns count bytes): page headers, per load a set line
// (unit 1), one line per batch and a load total, at the end the day totals or the
// short closing. Every page header says the values are generated, in blank columns.
#include "common/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace process {

// The mark every page header carries in its blank columns.
inline const QString kGeneratedMark = QStringLiteral("생성 자료 (계량값 아님)");

// A print line: blanks with fields put at 1-based byte columns.
class PrintLine {
public:
    explicit PrintLine(int width) : bytes_(width, ' ') {}
    // Text right-justified (or left) in [from, to]; a longer text keeps its last bytes
    // when right-justified, its first when left.
    PrintLine& text(int from, int to, const QString& t, bool right = false);
    // A number right-justified in [from, to], rounded to `decimals` places (halves
    // away from zero); too wide for the field: asterisks.
    PrintLine& number(int from, int to, const Decimal& v, int decimals);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A number as a print field gives it.
QByteArray printNumber(const Decimal& v, int width, int decimals);

// Materials in the order of the unit's list; unit 2 uses the first eleven slots for
// G1..G5, S1, F1, F2, W1, AP, FA, AD.
struct BatchValues {
    int runNumber = 0;      // bno
    QString time;           // HH:MM
    QString car;
    QString code;           // four digits
    QString type;
    Decimal tonnes;
    int withinLoad = 0;     // on4
    std::array<Decimal, 12> set{};
    std::array<Decimal, 12> generated{};
    Decimal setTotal;
    Decimal total;
    std::array<int, 5> temperatures{};
};

struct LoadTotals {
    Decimal tonnes;
    int lastWithinLoad = 0;
    std::array<Decimal, 12> generated{};
    Decimal total;
};

// One line per HAB row and the day line of DAYHAB (unit 1); unit 2 uses the day line.
struct DayTotals {
    struct TypeRow {
        QString type;
        Decimal tonnes;
        std::array<Decimal, 12> sums{};  // in the unit-1 material order
    };
    QList<TypeRow> types;
    Decimal tonnes;
    int batches = 0;
    std::array<Decimal, 12> sums{};
    Decimal total;
    // The batch correction's form of unit 1's day line: Bat is this text right-justified
    // in columns 25-28, and every figure from G1 on stands one column further left.
    bool corrected = false;
    QString lastBatch;
};

// Material slots of unit 1 (G1..G5, RC, F, D, AP, FA, AD, SMA) and unit 2.
namespace slot {
inline constexpr int G1 = 0, G2 = 1, G3 = 2, G4 = 3, G5 = 4, RC = 5, F = 6, D = 7, AP = 8, FA = 9, AD = 10, SMA = 11;
inline constexpr int S1 = 5, F1 = 6, F2 = 7, W1 = 8, AP2 = 9, FA2 = 10, AD2 = 11;
}  // namespace slot

// The writer keeps the line count and page number; every piece goes to the file and
// to the sink (the process screen's Edit1), in that order.
class BatchPrintWriter {
public:
    using Sink = std::function<void(const QString&)>;
    BatchPrintWriter(int unit, const QDate& day, int kan, int firstPage, Sink sink = {});
    ~BatchPrintWriter();
    // Creates the file, replacing one of the same name. False with error() on failure.
    bool open(const QString& path);
    // The page check and header before a batch, the set line when `first`, the batch line.
    bool batch(const BatchValues& b, bool first);
    bool loadTotal(const LoadTotals& t);
    bool dayTotals(const DayTotals& d);
    bool shortClosing();
    bool close();
    const QString& error() const { return error_; }
    int page() const { return page_; }
    int lineCount() const { return count_; }

    // Lines of the layout, without line ends (tests and the batch correction use them).
    QList<QByteArray> header() const;
    QByteArray setLine(const BatchValues& b) const;
    QByteArray batchLine(const BatchValues& b) const;
    QByteArray loadTotalLine(const LoadTotals& t) const;

private:
    bool write(const QByteArray& bytes);

    int unit_;
    QString date_;  // yyyy-mm-dd
    int kan_;
    int page_;
    int count_ = 0;
    Sink sink_;
    QFile file_;
    QString error_;
};

}  // namespace process
