// Second station for the table tests.
//   table_helper append PATH COUNT TAG   appends COUNT records with ID = TAG + number (and a
//                                        memo NOTE naming it, when the table has one)
//   table_helper replace PATH RECNO TEXT  sets ID of a record
//   table_helper hold PATH               opens exclusively, prints "ready", waits for stdin to close
//   table_helper exclusive PATH          tries an exclusive open; exit 3 when refused
//   table_helper lock PATH RECNO         locks a record (0: the file) in shared use, prints
//                                        "ready", waits for stdin to close
//   table_helper fill PATH COUNT TAG     as append, after a "go" line; then marks every third
//                                        record of its own deleted
//   table_helper pack PATH               waits up to a minute for exclusive use, packs, prints
//                                        "packed"; exit 4 when never had
//   table_helper scan PATH               until stdin closes: opens, reads every record, checks
//                                        each memo against its ID, closes; prints
//                                        "scans N damaged D wrong W"
#include "platform/tables/Table.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

using namespace tables;

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    std::string cmd = argv[1];
    QString path = QString::fromLocal8Bit(argv[2]);
    try {
        if (cmd == "append" && argc == 5) {
            auto t = Table::open(path);
            // Both stations start together on the word from the test.
            std::cout << "ready" << std::endl;
            std::string go;
            std::getline(std::cin, go);
            int n = std::atoi(argv[3]);
            QString tag = QString::fromLocal8Bit(argv[4]);
            for (int i = 0; i < n; ++i) {
                t->appendBlank();
                t->replace(u"ID", tag + QString::number(i));
                if (t->fieldIndex(u"NOTE") >= 0) t->replace(u"NOTE", QStringLiteral("메모 ") + tag + QString::number(i));
            }
            return 0;
        }
        if (cmd == "replace" && argc == 5) {
            auto t = Table::open(path);
            t->go(std::atoi(argv[3]));
            t->replace(u"ID", QString::fromUtf8(argv[4]));
            return 0;
        }
        if (cmd == "hold") {
            auto t = Table::open(path, OpenMode::Exclusive);
            std::cout << "ready" << std::endl;
            std::string line;
            std::getline(std::cin, line);
            return 0;
        }
        if (cmd == "exclusive") {
            auto t = Table::open(path, OpenMode::Exclusive);
            return 0;
        }
        if (cmd == "lock" && argc == 4) {
            auto t = Table::open(path);
            const int recno = std::atoi(argv[3]);
            if (recno == 0) t->lockFile();
            else t->lockRecord(recno);
            std::cout << "ready" << std::endl;
            std::string line;
            std::getline(std::cin, line);
            return 0;
        }
        if (cmd == "fill" && argc == 5) {
            auto t = Table::open(path);
            std::cout << "ready" << std::endl;
            std::string go;
            std::getline(std::cin, go);
            const int n = std::atoi(argv[3]);
            const QString tag = QString::fromLocal8Bit(argv[4]);
            for (int i = 0; i < n; ++i) {
                t->appendBlank();
                const int mine = t->recno();
                t->replace(u"ID", tag + QString::number(i));
                t->replace(u"NOTE", QStringLiteral("메모 ") + tag + QString::number(i));
                if (i % 3 == 0) {
                    t->go(mine);
                    t->deleteRecord();
                }
            }
            return 0;
        }
        if (cmd == "pack") {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 60000) {
                std::unique_ptr<Table> t;
                try {
                    t = Table::open(path, OpenMode::Exclusive);
                } catch (const Error&) {
                    // Others have it open: wait for them.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                t->pack();
                std::cout << "packed " << t->recordCount() << std::endl;
                return 0;
            }
            return 4;
        }
        if (cmd == "scan") {
            std::atomic<bool> done{false};
            std::thread stop([&] {
                std::string line;
                std::getline(std::cin, line);
                done = true;
            });
            int scans = 0, damaged = 0, wrong = 0;
            while (!done) {
                try {
                    auto t = Table::open(path);
                    t->scan([&](Cursor& c) {
                        // A record being filled may not hold its memo yet; one that holds
                        // another record's memo, or a blank ID under a memo, is wrong.
                        const QString note = c.text(u"NOTE");
                        if (!note.isEmpty() && note != QStringLiteral("메모 ") + c.trimmed(u"ID")) ++wrong;
                    });
                    ++scans;
                } catch (const Error& e) {
                    // Refused while the packer has the table is expected; anything else is not.
                    if (!e.message().contains(QStringLiteral("단독으로 사용 중"))) {
                        std::cerr << e.message().toStdString() << std::endl;
                        ++damaged;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            stop.join();
            std::cout << "scans " << scans << " damaged " << damaged << " wrong " << wrong << std::endl;
            return 0;
        }
    } catch (const Error& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 3;
    }
    return 2;
}
