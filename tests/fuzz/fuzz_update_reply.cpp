// Update reply: the input as the body of the published-version reply. A version taken
// from it is positive, in range and at two decimals; recorded as text and read back it is
// the same version; and a plain version in a small body is taken.
#include "FuzzSupport.h"

#include "platform/office/UpdateClient.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const Decimal v = office::versionFromReply(body);
    if (!v.isZero()) {
        FUZZ_CHECK(v > Decimal() && v < Decimal(1000000, 0) && v.scale() == 2);
        const Decimal recorded = Decimal::parse(office::versionText(v));
        FUZZ_CHECK(office::sameVersion(recorded, v));
        // The published text itself, with all its places, is the recorded version.
        FUZZ_CHECK(office::sameVersion(recorded, Decimal::parse(QString::fromLatin1(body).trimmed())));
    }
    static const QRegularExpression plain(QStringLiteral(R"(^\s*\d{1,5}(\.\d{1,2})?\s*$)"));
    const bool small = body.size() <= office::kMaxVersionBody;
    const QString text = QString::fromLatin1(body);
    if (small && plain.match(text).hasMatch() && Decimal::parse(text.trimmed()) > Decimal())
        FUZZ_CHECK(v == Decimal::parse(text.trimmed()));
    return 0;
}
