#pragma once
// Which layout, buffer and output each waybill printer uses.
#include <QChar>
#include <QString>

namespace waybill {

// The layout variant by the product's mixture kind: '2' with both 순환 and 상온,
// else '1' with both 순환 and 가열, else '0'.
QChar layoutVariant(const QString& mixtureKind);

enum class Printer {
    UnitOneIssue,    // SONG_PRT
    UnitTwoIssue,    // song2_prt
    ConsoleReissue,  // the console's waybill page
    ManualIssue,     // the console's manual and corrected issue page
    Series,          // the generated series
    Sujung,          // the waybill management list
    CarDispOne,      // the loads of one plan, one waybill
    CarDispRange,    // the loads of one plan, range reissue
    NoloSong,        // the single-waybill form
    Hoycar,          // the return form
};

enum class Output { Print, Preview, PlainText, Nothing };

struct RouteInput {
    int jepum_jong = 1;
    int 송장인쇄 = 1;          // 1 prints, 0 previews (where the printer previews)
    bool testTxt = false;    // the marker file test.txt exists
    bool configEtc = false;  // the marker file config.etc exists
    QString prt_use;         // 'DOS' selects the plain-text layout where allowed
    QChar variant = u'0';    // by the mixture kind (layoutVariant)
    int prt = 0;             // the plan's or waybill's layout variant
};

struct Route {
    QString buffer;  // alias of the print buffer
    QString layout;  // e.g. print\SONG10; empty for the plain-text layout or no output
    Output output = Output::Nothing;
    bool operator==(const Route&) const = default;
};

Route printRoute(Printer printer, const RouteInput& in);

}  // namespace waybill
