// Second station for the table tests.
//   table_helper append PATH COUNT TAG   appends COUNT records with ID = TAG + number (and a
//                                        memo NOTE naming it, when the table has one)
//   table_helper replace PATH RECNO TEXT  sets ID of a record
//   table_helper hold PATH               opens exclusively, prints "ready", waits for stdin to close
//   table_helper exclusive PATH          tries an exclusive open; exit 3 when refused
#include "platform/tables/Table.h"

#include <cstdio>
#include <iostream>
#include <string>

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
    } catch (const Error& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 3;
    }
    return 2;
}
