#include "context/AppContext.h"
#include "common/Cp949.h"
#include "platform/tables/Cursor.h"
#include "shell/DayLog.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class DayLogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoCallersShareTheDayFile();
    void unwritableLogIsSkipped();
    void delayBlocksEvents();
    void gridWidthsAreDumped();
    void gridWidthOfMissingGridFails();
    void houseFontsAndColours();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))};
    std::unique_ptr<AppContext> ctx_;
};

void DayLogTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    prompter_.clear();
    ctx_ = std::make_unique<AppContext>(dir_->path(), prompter_, clock_);
    ctx_->folder.makeFolder(u"SEDBF");
    ctx_->state.lcsefname = QStringLiteral("SEDBF\\SE240305.TXT");
}

void DayLogTest::cleanup() { ctx_.reset(); }

void DayLogTest::twoCallersShareTheDayFile()
{
    // A console's receive event, then the reconnect notice of another screen.
    shell::editlog(*ctx_, QStringLiteral("event1 rcv:ABC->"));
    clock_.advanceSecs(3600 * 10);
    shell::editlog(*ctx_, QStringLiteral("연결끊김"));
    shell::editlog(*ctx_, QString());
    const QByteArray bytes = testsupport::readFile(dir_->path() + QStringLiteral("/SEDBF/SE240305.TXT"));
    const QByteArray want = QByteArray("07:08:09  event1 rcv:ABC->\r\n") + "17:08:09  " +
                            cp949::encode(u"연결끊김") + "\r\n" + "17:08:09  \r\n";
    QCOMPARE(bytes, want);
    QVERIFY(ctx_->state.noutfile.isNull());
}

void DayLogTest::unwritableLogIsSkipped()
{
    ctx_->state.lcsefname = QStringLiteral("NOFOLDER\\SE240305.TXT");
    shell::editlog(*ctx_, QStringLiteral("x"));
    QVERIFY(!QFile::exists(dir_->path() + QStringLiteral("/NOFOLDER/SE240305.TXT")));
    QVERIFY(prompter_.shown().isEmpty());
}

void DayLogTest::delayBlocksEvents()
{
    QElapsedTimer t;
    t.start();
    shell::delay_time(0);
    QVERIFY(t.elapsed() < 50);

    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    t.restart();
    shell::delay_time(0.2);
    QVERIFY(t.elapsed() >= 200);
    QVERIFY(!fired);  // the timer waits for the loop
    QCoreApplication::processEvents();
    QVERIFY(fired);
}

void DayLogTest::gridWidthsAreDumped()
{
    QWidget form;
    auto* grid = new QTableWidget(3, 12, &form);
    grid->setObjectName(QStringLiteral("Grid5"));
    for (int c = 0; c < 12; ++c) grid->setColumnWidth(c, 40 + c * 5);
    shell::grid_width(*ctx_, 12, QStringLiteral("5"), &form);

    const QByteArray file = testsupport::readFile(dir_->path() + QStringLiteral("/REPORT1.DOC"));
    const QList<QByteArray> lines = file.split('\r');
    QCOMPARE(lines.size(), 13);  // 12 lines, each ended by CR
    QVERIFY(!file.contains('\n'));
    QCOMPARE(lines[0], QByteArray("grid5->setColumnWidth(0,   40); "));
    QCOMPARE(lines[11], QByteArray("grid5->setColumnWidth(11,   95); "));

    QCOMPARE(prompter_.last().title, QString());
    const QStringList shown = prompter_.last().text.split(u'\r', Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown.first(), QStringLiteral(" 1 :   40"));
    QCOMPARE(shown.last(), QStringLiteral("12 :   95"));
}

void DayLogTest::gridWidthOfMissingGridFails()
{
    QWidget form;
    auto* grid = new QTableWidget(1, 2, &form);
    grid->setObjectName(QStringLiteral("grid1"));
    auto throws = [&](int cols, const QString& grid) {
        try {
            shell::grid_width(*ctx_, cols, grid, &form);
        } catch (const tables::Error&) {
            return true;
        }
        return false;
    };
    QVERIFY(throws(2, QStringLiteral("7")));
    QVERIFY(throws(3, QStringLiteral("1")));
    QVERIFY(prompter_.shown().isEmpty());
}

void DayLogTest::houseFontsAndColours()
{
    QWidget form;
    form.setObjectName(QStringLiteral("현장기초"));
    auto make = [](auto* w, const char* name, int size) {
        w->setObjectName(QString::fromLatin1(name));
        QFont f(QStringLiteral("Sans"));
        f.setPointSize(size);
        w->setFont(f);
        return w;
    };
    auto* label6 = make(new QLabel(&form), "Label6", 20);
    auto* label = make(new QLabel(&form), "Label1", 20);
    auto* box = make(new QLineEdit(&form), "Text1", 20);
    auto* button = make(new QPushButton(&form), "Command1", 20);
    auto* check = make(new QCheckBox(&form), "Check1", 20);
    auto* formGrid = make(new QTableWidget(1, 1, &form), "Grid1", 20);
    make(formGrid->horizontalHeader(), "hh", 14);
    auto* panel = make(new QGroupBox(&form), "Container1", 20);
    auto* panelLabel6 = make(new QLabel(panel), "LABEL6", 20);
    auto* panelBox = make(new QLineEdit(panel), "Text2", 20);
    auto* panelButton = make(new QPushButton(panel), "Command2", 20);
    auto* tabs = make(new QTabWidget(&form), "Pageframe1", 20);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("page1"));
    auto* pageGrid = make(new QTableWidget(1, 1, page), "Grid2", 20);
    make(pageGrid->horizontalHeader(), "ph", 14);
    auto* pageLabel6 = make(new QLabel(page), "Label6", 20);
    auto* cond = make(new QWidget(page), "cond", 20);
    cond->setProperty(shell::kConditionClassProperty, QStringLiteral("거래처현장"));
    auto* condLabel = make(new QLabel(cond), "lbl", 20);

    shell::text_backcol(*ctx_, &form);
    QCOMPARE(ctx_->state.finame, QStringLiteral("현장기초"));

    struct Want { QWidget* w; QString family; int size; };
    const QString house = shell::houseFont(), base = shell::baseFont();
    const QList<Want> wants = {
        {label6, base, 20},          {label, house, 10},        {box, house, 10},
        {button, house, 10},         {check, house, 10},        {formGrid, house, 10},
        {formGrid->horizontalHeader(), house, 14},              {panelLabel6, base, 20},
        {panelBox, house, 10},       {panelButton, base, 20},   {tabs->tabBar(), house, 10},
        {pageGrid, house, 10},       {pageGrid->horizontalHeader(), house, 10},
        {pageLabel6, house, 10},     {condLabel, house, 10},
    };
    for (const Want& w : wants) {
        QVERIFY2(w.w->font().family() == w.family, qPrintable(w.w->objectName()));
        QVERIFY2(w.w->font().pointSize() == w.size, qPrintable(w.w->objectName()));
    }
    QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 255));
    QVERIFY(box->styleSheet().contains(QStringLiteral("rgb(64, 128, 128)")));
    QVERIFY(!box->hasFrame());
    QVERIFY(panelBox->styleSheet().isEmpty());  // boxes in containers keep their colours
}

QTEST_MAIN(DayLogTest)
#include "tst_daylog.moc"
