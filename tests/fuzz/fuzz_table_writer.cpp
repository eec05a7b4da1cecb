// Table writer: a fresh table (ID C(6), QTY N(20,18), NOTE M) opened shared or exclusive
// by the first byte, its memo next-free pointer overwritten from the next four when it
// says so, then operations from the rest, each an operation byte, a record byte and its
// arguments: append, replace, delete and recall, pack, zap, reopen. Every operation is checked against a model of the records; one that fails must
// leave both files as they were, and the memo file never grows without bound.
#include "FuzzSupport.h"

#include "platform/tables/Table.h"

#include <QFileInfo>

using namespace tables;

namespace {

struct Row {
    QString id;
    QString note;
    Decimal qty = Decimal(0, 18);
    bool deleted = false;
};

const Structure& structure()
{
    static const Structure s{{"ID", FieldType::Character, 6, 0},
                             {"QTY", FieldType::Numeric, 20, 18},
                             {"NOTE", FieldType::Memo, 4, 0}};
    return s;
}

// `n` letters from a starting one.
QString letters(fuzz::Input& in, int n)
{
    const int first = in.byte();
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'a' + (first + i) % 26);
    return s;
}

void checkAll(Table& t, const std::vector<Row>& model)
{
    t.refresh();
    FUZZ_CHECK(t.recordCount() == int(model.size()));
    for (int r = 1; r <= int(model.size()); ++r) {
        t.go(r);
        const Row& m = model[size_t(r - 1)];
        FUZZ_CHECK(t.trimmed(u"ID") == m.id);
        FUZZ_CHECK(t.text(u"NOTE") == m.note);
        FUZZ_CHECK(t.number(u"QTY") == m.qty);
        FUZZ_CHECK(t.isDeleted() == m.deleted);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    const OpenMode mode = flags & 1 ? OpenMode::Exclusive : OpenMode::Shared;
    const QString path = fuzz::scratchPath(QStringLiteral("write.dbf"));
    const QString memoPath = fuzz::scratchPath(QStringLiteral("write.fpt"));
    Table::create(path, structure());
    std::vector<Row> model;
    std::unique_ptr<Table> t = Table::open(path, mode);
    t->setHideDeleted(false);
    if (flags & 2) {
        // The memo header damaged while the table is open.
        QFile m(memoPath);
        if (m.open(QIODevice::ReadWrite)) m.write(in.take(4));
    }
    auto files = [&] { return fuzz::readFile(path) + '|' + fuzz::readFile(memoPath); };
    for (int ops = 0; !in.empty() && ops < 64; ++ops) {
        const uint8_t op = in.byte() % 8;
        const int n = int(model.size());
        const uint8_t pick = in.byte();
        const int recno = n ? 1 + pick % n : 0;
        const QByteArray before = files();
        try {
            switch (op) {
            case 0:
                t->appendBlank();
                model.push_back({});
                break;
            case 1:
            case 2:
            case 3:
            case 4: {
                if (!n) break;
                t->go(recno);
                Row& m = model[size_t(recno - 1)];
                if (op == 1) {
                    const QString id = letters(in, in.byte() % 7);
                    t->replace(u"ID", id);
                    m.id = id;
                } else if (op == 2) {
                    const QString note = letters(in, in.byte() * 2);
                    t->replace(u"NOTE", note);
                    m.note = note;
                } else if (op == 3) {
                    QString text = QString::fromLatin1(in.take(in.byte() % 24));
                    t->replace(u"QTY", text);
                    m.qty = t->number(u"QTY");
                } else {
                    if (m.deleted) t->recall();
                    else t->deleteRecord();
                    m.deleted = !m.deleted;
                }
                break;
            }
            case 5:
            case 6:
                if (op == 5) t->pack();
                else t->zap();
                FUZZ_CHECK(mode == OpenMode::Exclusive);
                if (op == 5) std::erase_if(model, [](const Row& r) { return r.deleted; });
                else model.clear();
                break;
            case 7:
                t.reset();
                t = Table::open(path, mode);
                t->setHideDeleted(false);
                break;
            }
        } catch (const Error&) {
            // Refused: nothing written.
            FUZZ_CHECK(files() == before);
            if (!t) return 0;  // the table does not open again (its memo header is damaged)
        }
        FUZZ_CHECK(QFileInfo(memoPath).size() < 64 * 1024 * 1024);
    }
    if (t) {
        try {
            checkAll(*t, model);
        } catch (const Error&) {
            FUZZ_CHECK(flags & 2);  // reading fails only where the memo file was damaged
        }
    }
    return 0;
}
