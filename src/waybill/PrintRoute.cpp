/*
 * Decides for one waybill which print buffer, layout path and kind of output apply, without
 * opening or printing anything. printRoute works in two steps: the switch over the printer fixes
 * the buffer, the layout and two policies, and the code after it applies those policies to 송장인쇄,
 * the marker files and the DOS setting. One policy says what happens when 송장인쇄 is not 1, the other
 * when plain text takes the place of the layout. A printer that sets no policy previews when it
 * does not print and has no plain-text form.
 */
#include "waybill/PrintRoute.h"

namespace waybill {

QChar layoutVariant(const QString& mixtureKind)
{
    const bool recycled = mixtureKind.contains(QStringLiteral("순환"));
    if (recycled && mixtureKind.contains(QStringLiteral("상온"))) return u'2';
    if (recycled && mixtureKind.contains(QStringLiteral("가열"))) return u'1';
    return u'0';
}

namespace {

enum class WhenOff { Preview, PreviewIfTestTxt, PreviewIfConfigEtc, Nothing };
// InsteadOfPrinting acts only where a layout would have been printed. AlwaysForKindOne is tested
// before 송장인쇄, so it replaces the preview as well.
enum class Plain { Never, InsteadOfPrinting, AlwaysForKindOne };

QString folderFor(bool aggregateFolder) { return aggregateFolder ? QStringLiteral("print_골재\\") : QStringLiteral("print\\"); }

}  // namespace

Route printRoute(Printer printer, const RouteInput& in)
{
    const bool kindOne = in.jepum_jong == 1;
    const QString z = QString(in.variant);
    const QString p = QString::number(in.prt);
    QString buffer = QStringLiteral("song3_prt");
    QString layout;
    WhenOff off = WhenOff::Preview;
    Plain plain = Plain::Never;
    switch (printer) {
    case Printer::UnitOneIssue:
        buffer = QStringLiteral("song_prt");
        layout = folderFor(!kindOne) + QStringLiteral("SONG1") + z;
        off = kindOne ? WhenOff::PreviewIfTestTxt : WhenOff::Preview;
        break;
    case Printer::UnitTwoIssue:
        buffer = QStringLiteral("SONG2_PRT");
        layout = QStringLiteral("print\\SONG2") + p;
        off = WhenOff::PreviewIfConfigEtc;
        plain = Plain::InsteadOfPrinting;
        break;
    case Printer::ConsoleReissue:
    case Printer::CarDispRange: layout = QStringLiteral("print\\SONG3") + z; break;
    case Printer::ManualIssue: layout = folderFor(!kindOne) + QStringLiteral("SONG30"); break;
    case Printer::Series:
        layout = QStringLiteral("print\\SONG3") + p;
        plain = Plain::InsteadOfPrinting;
        break;
    case Printer::Sujung:
        layout = folderFor(!kindOne) + QStringLiteral("SONG30");
        plain = Plain::InsteadOfPrinting;
        break;
    case Printer::CarDispOne:
        // With 송장인쇄 1 and prt 2 the layout is print\SONG32; otherwise it is print\SONG30, which is
        // then previewed.
        layout = in.송장인쇄 == 1 ? QStringLiteral("print\\SONG3") + p : QStringLiteral("print\\SONG30");
        plain = Plain::InsteadOfPrinting;
        break;
    case Printer::NoloSong:
        layout = folderFor(!kindOne) + QStringLiteral("SONG30");
        plain = Plain::AlwaysForKindOne;
        break;
    case Printer::Hoycar:
        layout = QStringLiteral("print\\SONG3") + p;
        off = WhenOff::Nothing;
        plain = Plain::InsteadOfPrinting;
        break;
    }

    const bool dos = in.prt_use.trimmed().compare(QStringLiteral("DOS"), Qt::CaseInsensitive) == 0;
    // Must stay ahead of the 송장인쇄 test: NoloSong with kind 1 and DOS gives plain text even when
    // 송장인쇄 is 0.
    if (plain == Plain::AlwaysForKindOne && kindOne && dos) return {buffer, {}, Output::PlainText};
    if (in.송장인쇄 == 1) {
        if (plain == Plain::InsteadOfPrinting && dos) return {buffer, {}, Output::PlainText};
        return {buffer, layout, Output::Print};
    }
    bool preview = false;
    switch (off) {
    case WhenOff::Preview: preview = true; break;
    case WhenOff::PreviewIfTestTxt: preview = in.testTxt; break;
    case WhenOff::PreviewIfConfigEtc: preview = in.configEtc; break;
    case WhenOff::Nothing: break;
    }
    return preview ? Route{buffer, layout, Output::Preview} : Route{buffer, {}, Output::Nothing};
}

}  // namespace waybill
