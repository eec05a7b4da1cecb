/*
 * Compares the published program version with the recorded one and decides whether the start-up
 * may go on. sampleappmain runs checkfornewversion first and reaches the update notes only when
 * that returns true. A false result means the program ends, whether or not the updater could be
 * started.
 */
#include "shell/UpdateCheck.h"

#include "common/Cp949.h"
#include "platform/office/UpdateClient.h"

#include <QFile>
#include <QUrl>

namespace shell {

QString supplierFirmName() { return QStringLiteral(SUPPLIER_FIRM_NAME); }
QString supplierSupportTel() { return QStringLiteral(SUPPLIER_SUPPORT_TEL); }

bool checkfornewversion(AppContext& ctx, int timeoutMs)
{
    office::VersionFile file(ctx.folder.resolve(QString::fromLatin1(kVersionFile)));
    // Set before the version is fetched, so the day is passed on even when the check ends early
    // below.
    file.setLastCheck(ctx.clock().today());

    const Decimal published = office::publishedVersion(QUrl(file.updateUrl()), timeoutMs);
    // Zero means there is no version to compare, so the start-up goes on.
    if (published.isZero()) return true;
    const Decimal recorded = file.version();
    if (office::sameVersion(recorded, published)) return true;

    // Recorded before the updater runs: the next start goes on normally, also when the
    // updater did not start or did not finish.
    file.setVersion(published);
    QString text = QStringLiteral("프로그램 업데이트 버전이 있습니다!!\r정상완료 안될경우 연락주세요.");
    if (!office::startUpdater(ctx.folder.root(), QString::fromLatin1(kUpdater))) {
        text += QStringLiteral("\r업데이트 프로그램(%1)을 시작할 수 없습니다.").arg(QString::fromLatin1(kUpdater));
        ctx.prompter().tell(supplierSupportTel(), text, prompt::Icon::Exclamation);
        return false;
    }
    ctx.prompter().tell(supplierSupportTel(), text);
    return false;
}

bool sampleappmain(AppContext& ctx, int timeoutMs)
{
    if (!checkfornewversion(ctx, timeoutMs)) return false;
    const QString notes = ctx.folder.resolve(QString::fromLatin1(kUpdateNotes));
    QFile f(notes);
    if (!f.exists()) return true;
    QString text;
    if (f.open(QIODevice::ReadOnly)) {
        text = cp949::decode(f.readAll());
        // Closed before the erase below, since Windows refuses to delete a file that is still open
        // this way.
        f.close();
    }
    if (!text.isEmpty()) ctx.prompter().tell(supplierFirmName(), text + u'\r', prompt::Icon::Information);
    ctx.folder.erase(QString::fromLatin1(kUpdateNotes));
    return true;
}

}  // namespace shell
