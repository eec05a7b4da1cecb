#pragma once
// A ribbon station ready to issue from the console's panel: the issue station of the
// waybill tests with the waybill programs registered, the working date set, the day
// log named, and the console's serial slots mapped to simulators through devices.ini.
#include "waybill/IssueFixture.h"

#include "common/Cp949.h"
#include "shell/ErrorHandler.h"
#include "support/TestSupport.h"
#include "waybill/Programs.h"

#include <QFile>

struct PanelStation : IssueStation {
    shell::ErrorGuard guard{prompter, [] {}};

    PanelStation()
    {
        ctx->state.jepum_jong = 1;
        ctx->state.work = 0;  // the plan list's first build clears the start-up's 1
        ctx->state.yydate = QStringLiteral("2026.12.26");
        ctx->state.lcsefname = QStringLiteral("SEDBF\\SE261226.TXT");
        ctx->folder.makeFolder(u"SEDBF");
        waybill::registerPrograms(*ctx);
    }

    // Slot n in use on port n, mapped to `device` ("" leaves the slot unused).
    void useSlot(int slot, const QString& device)
    {
        ProgramState& s = ctx->state;
        QString* use[] = {&s.com1_use, &s.com2_use, &s.com3_use, &s.com4_use};
        *use[slot - 1] = QStringLiteral("1");
        switch (slot) {
        case 1: s.com1_port = "1"; s.com1_speed = "9600"; s.com1_chk = "n"; s.com1_data1 = "8"; s.com1_stop = "1"; break;
        case 2: s.com2_port = "2"; s.com2_speed = "9600"; s.com2_chk = "n"; s.com2_data1 = "8"; s.com2_stop = "1"; break;
        case 3: s.com3_port = "03"; s.com3_speed = "9600"; s.com3_chk = "n"; s.com3_data1 = "8"; s.com3_stop = "1"; break;
        default: s.com4_port = "04"; s.com4_speed = "9600"; s.com4_chk = "n"; s.com4_data1 = "8"; s.com4_stop = "1"; break;
        }
        ports_.insert(slot, device);
        writeDevicesIni();
    }
    void setReportsFolder(const QString& folder)
    {
        reports_ = folder;
        writeDevicesIni();
    }
    void writeDevicesIni()
    {
        QString ini = QStringLiteral("[ports]\r\n");
        for (auto it = ports_.begin(); it != ports_.end(); ++it) ini += QStringLiteral("COM%1=%2\r\n").arg(it.key()).arg(it.value());
        if (!reports_.isEmpty()) ini += QStringLiteral("[printer]\r\nreports=%1\r\n").arg(reports_);
        testsupport::writeFile(dir.filePath(QStringLiteral("devices.ini")), ini.toUtf8());
    }

    // The day log's texts, without the time in front.
    QStringList logTexts()
    {
        QFile f(ctx->folder.resolve(ctx->state.lcsefname));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList out;
        for (const QString& line : cp949::decode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.mid(10);
        return out;
    }
    void clearLog() { QFile::remove(ctx->folder.resolve(ctx->state.lcsefname)); }

private:
    QMap<int, QString> ports_;
    QString reports_;
};
