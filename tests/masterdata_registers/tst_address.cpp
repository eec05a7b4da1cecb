/*
 * Checks the address search from the bottom up: the two search functions against a small postcode
 * table, the two address builders on hand-made rows, and finally the screen that joins them. The
 * screen disables its caller while it is open, fills its boxes from the current grid row, and on
 * acceptance writes address and postcode into the caller's boxes, found by object name. Tests that
 * need postcodes call makeZipTable first; the last test leaves the table out on purpose.
 */
#include "support/GridCells.h"
#include "RegisterFixture.h"

#include "masterdata/screens/AddressSearchScreen.h"
#include "platform/tables/Table.h"

#include <QLineEdit>
#include <QPushButton>

using namespace masterdata;

namespace {

// A small postcode table in the working folder.
void makeZipTable(RegisterFixture& f)
{
    // The folder has to exist before the table can be created in it.
    f.ctx->folder.makeFolder(u"MADBF");
    tables::Structure s;
    for (const char* n : {"우편번호", "시도", "시군구", "읍면동", "리", "길명", "건물명"}) s.append({QString::fromUtf8(n), tables::FieldType::Character, 40});
    const QString path = f.ctx->folder.resolve(u"MADBF\\zipcode.dbf");
    tables::Table::create(path, s);
    auto t = tables::Table::open(path);
    // The rows are chosen to catch mistakes: 100-012 comes before 100-011 so that sorting shows,
    // one city has blanks around it so that trimming shows, and 30010 has no hyphen so that a
    // search for the hyphen passes it over.
    const QList<QStringList> rows{
        {"100-012", "서울특별시", "중구", "명동2가", "", "남대문로", ""},
        {"445-801", "경기도", "화성시", "봉담읍", "수기리", "수기길", "  "},
        {"100-011", " 서울특별시 ", "중구", "명동1가", "", "남대문로", "롯데빌딩"},
        {"30010", "세종특별자치시", "", "조치원읍", "", "세종로", ""},
    };
    for (const QStringList& r : rows)
        t->appendRecord({{"우편번호", r[0]}, {"시도", r[1]}, {"시군구", r[2]}, {"읍면동", r[3]}, {"리", r[4]}, {"길명", r[5]}, {"건물명", r[6]}});
}

QStringList codes(const QList<ZipRow>& rows)
{
    QStringList out;
    for (const ZipRow& r : rows) out << r.우편번호;
    return out;
}

}  // namespace

class AddressTests : public QObject {
    Q_OBJECT
private slots:
    void searches_data()
    {
        QTest::addColumn<bool>("byRoad");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // The blanks around the text are dropped and the rest may match anywhere in the road name.
        // Both rows on 남대문로 are found and come out in ascending order, the reverse of how they
        // were stored.
        QTest::newRow("road name part") << true << " 남대문 " << QStringList{"100-011", "100-012"};
        // An empty text finds nothing rather than the whole table.
        QTest::newRow("empty road text") << true << "" << QStringList{};
        QTest::newRow("postcode part") << false << "445" << QStringList{"445-801"};
        QTest::newRow("untouched postcode box: the hyphen") << false << "-" << QStringList{"100-011", "100-012", "445-801"};
        // A quote is an ordinary character of the search text: no match, and no broken condition.
        QTest::newRow("quote in the text") << true << "남'대" << QStringList{};
    }
    void searches()
    {
        QFETCH(bool, byRoad);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        RegisterFixture f;
        makeZipTable(f);
        const QList<ZipRow> rows = byRoad ? searchByRoad(*f.ctx, text) : searchByPostcode(*f.ctx, text);
        QCOMPARE(codes(rows), found);
        // The result is also left in the area zip_disp, which must be renewed even when nothing
        // was found, so its count is compared for empty results too.
        QCOMPARE(f.ctx->data().area("zip_disp")->recordCount(), int(found.size()));
    }

    void composedAddresses_data()
    {
        QTest::addColumn<QStringList>("row");  // 우편번호 시도 시군구 읍면동 리 길명 건물명
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("road");
        QTest::newRow("neighbourhood with 동")
            << QStringList{"100-011", " 서울특별시", "중구 ", "명동1가", "", "남대문로", "롯데빌딩"} << "서울특별시 중구 명동1가 "
            << "서울특별시 중구 명동1가 남대문로 롯데빌딩 (명동1가)";
        // For a town in 읍 the road address leaves out the village and adds no bracket. What
        // remains at its end is the blank that separates the empty building name.
        QTest::newRow("town 읍 with village") << QStringList{"445-801", "경기도", "화성시", "봉담읍", "수기리", "수기길", ""}
                                             << "경기도 화성시 봉담읍 수기리" << "경기도 화성시 봉담읍 수기길 ";
        QTest::newRow("동 in the name") << QStringList{"1", "부산광역시", "해운대구", "우동", "", "해운대로", "A"}
                                       << "부산광역시 해운대구 우동 " << "부산광역시 해운대구 우동 해운대로 A (우동)";
        // Every part joins with its blank, an empty one too: two blanks in a row.
        QTest::newRow("no city, no building, a 동") << QStringList{"1", "세종특별자치시", "", "도담동", "", "도움로", ""}
                                                   << "세종특별자치시  도담동 " << "세종특별자치시  도담동 도움로  (도담동)";
    }
    void composedAddresses()
    {
        QFETCH(QStringList, row);
        QFETCH(QString, lot);
        QFETCH(QString, road);
        // The members are filled by position, so the columns of each test row must keep the order
        // of ZipRow.
        const ZipRow r{row[0], row[1], row[2], row[3], row[4], row[5], row[6]};
        QCOMPARE(lotAddress(r), lot);
        QCOMPARE(roadAddress(r), road);
    }

    void screenWritesIntoTheCaller()
    {
        RegisterFixture f;
        makeZipTable(f);
        QWidget caller;
        auto* address = new QLineEdit(&caller);
        address->setObjectName("주소");
        auto* post = new QLineEdit(&caller);
        post->setObjectName("우편번호");
        {
            // The block limits the life of this first screen, so that a second one can be opened
            // on the same caller further down.
            AddressSearchScreen z(*f.ctx, &caller);
            gridcells::test(z.grid());
            QVERIFY(!caller.isEnabled());
            QCOMPARE(gridcells::rows(z.grid()), 0);
            z.roadBox()->setText("남대문");
            z.button("도로명검색")->click();
            QCOMPARE(gridcells::rows(z.grid()), 2);
            // A search alone chooses nothing; the boxes fill when a grid row becomes current.
            QVERIFY(z.chosenPostcode()->text().isEmpty());
            QCOMPARE(gridcells::header(z.grid(), 4), QStringLiteral("도로명"));
            gridcells::setCurrent(z.grid(), 1, 0);
            QCOMPARE(z.chosenPostcode()->text(), QStringLiteral("100-012"));
            // The user may finish the address by hand before accepting it. The caller gets the
            // edited text with the outer blanks removed, while the two blanks left by the empty
            // building name stay inside.
            z.roadAddressBox()->setText(z.roadAddressBox()->text() + " 12번지 ");
            z.button("도로명주소입력")->click();
            QVERIFY(caller.isEnabled());
        }
        QCOMPARE(address->text(), QStringLiteral("서울특별시 중구 명동2가 남대문로  (명동2가) 12번지"));
        QCOMPARE(post->text(), QStringLiteral("100-012"));

        // The postcode search lists by postcode; 취 소 writes nothing.
        AddressSearchScreen z(*f.ctx, &caller);
        // The postcode box is untouched and so holds just its hyphen, which matches the three
        // hyphenated codes. Sorted, row 2 is 445-801.
        z.button("우편번호검색")->click();
        QCOMPARE(gridcells::rows(z.grid()), 3);
        QCOMPARE(gridcells::header(z.grid(), 3), QStringLiteral("도로명"));
        gridcells::setCurrent(z.grid(), 2, 0);
        QCOMPARE(z.lotBox()->text(), QStringLiteral("경기도 화성시 봉담읍 수기리"));
        z.button("취 소")->click();
        QCOMPARE(post->text(), QStringLiteral("100-012"));
        QVERIFY(caller.isEnabled());
    }

    void missingTableGivesAMessage()
    {
        RegisterFixture f;
        QWidget caller;
        AddressSearchScreen z(*f.ctx, &caller);
        // makeZipTable was not called here, so the search has no table to open. It must end in one
        // message and an empty grid.
        z.roadBox()->setText("남대문");
        z.searchRoad();
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(gridcells::rows(z.grid()), 0);
    }
};

QTEST_MAIN(AddressTests)
#include "tst_address.moc"
