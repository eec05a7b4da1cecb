/*
 * Runs the start and end sequences of the three editions. Actions go through step(), which hands
 * them to the StepRunner under a source name; once ended_ is set, no later step runs. The runner
 * decides whether a failed action ends the start: guardedRunner stops when its guard is shutting
 * down, plainRunner shows the error and goes on. The state is initialized before the settings
 * files are read, and these are read before the databases and tables are opened, so each stage
 * builds on the one before.
 */
#include "shell/Startup.h"

#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"
#include "shell/Connect.h"
#include "shell/ErrorHandler.h"
#include "shell/EtcSettings.h"
#include "shell/LocalTables.h"
#include "shell/Settings.h"

#include <QDir>

#include <filesystem>
#include <QFileInfo>

#include <exception>

namespace shell {

QString ribbonCaption(int profile)
{
    return profile == 1 ? QStringLiteral("(주)Tarnel환경산업 출하관리 시스템")
                        : QStringLiteral("(주) Mirvol 아스콘 출하관리 시스템");
}

Startup::Startup(AppContext& ctx, Frame& frame, StepRunner run) : ctx_(ctx), frame_(frame), run_(std::move(run)) {}

Startup::~Startup()
{
    // The state holds a bare pointer to the file that song_ owns, so it is cleared before the file
    // is destroyed.
    if (song_) ctx_.state.noutfile = nullptr;
}

// True means that the start may go on, not that `fn` succeeded: a runner may report an error and
// still return true. Callers therefore give their result variables a value before the step.
bool Startup::step(const QString& source, const std::function<void()>& fn)
{
    if (ended_) return false;
    if (!run_(source, fn)) ended_ = true;
    return !ended_;
}

void Startup::engineOptions()
{
    // Deleted records hidden, shared opening by default, 1000 lock retries; then
    // every table closed. Dates are written yyyy.mm.dd throughout the program.
    ctx_.data().setHideDeleted(true);
    ctx_.data().setLockRetries(1000);
    ctx_.data().closeAll();
}

void Startup::createSongFile()
{
    song_ = std::make_unique<QFile>(ctx_.folder.resolve(u"song.dat"));
    if (!song_->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw tables::Error(QStringLiteral("song.dat 을 만들 수 없습니다: %1").arg(song_->errorString()));
    // Set only after the open succeeds, so a failure above does not publish the unopened file.
    ctx_.state.noutfile = song_.get();
}

// The first record of madbf\etc.dbf. A step of its own, so that a missing or broken
// table does not keep the settings file from being read; a missing one is not made here.
void Startup::readEtc()
{
    if (!ctx_.folder.exists(u"madbf\\etc.dbf"))
        throw tables::Error(QStringLiteral("madbf\\etc.dbf 파일이 없습니다."), tables::errors::File);
    etc_ini(ctx_.state, ctx_.folder);
}

bool Startup::updateCheck()
{
    if (ctx_.folder.exists(u"test.txt") || !hooks.updateCheck) return true;
    // Stays false when the hook throws, so a failed check does not by itself end the start.
    bool end = false;
    step(QStringLiteral("sampleappmain"), [&] { end = hooks.updateCheck(ctx_); });
    if (end) ended_ = true;
    return !ended_;
}

bool Startup::connectAndOpen(bool profile1)
{
    step(QStringLiteral("connection.ini"), [&] { noteReadableConnectionSettings(ctx_); });
    // If the connecting step throws and the runner goes on, this stays true and the tables are
    // still tried; `r` below starts as Opened for the same effect. Only an explicit false, or a
    // result other than Opened, ends the start here.
    bool sales = true;
    if (!step(QStringLiteral("sql_연결"), [&] { sales = profile1 ? sql_연결(ctx_, frame_) : sql_연결1(ctx_, frame_); }))
        return false;
    if (!sales) {
        ended_ = true;
        return false;
    }
    SetUp r = SetUp::Opened;
    if (!step(QStringLiteral("db_open"), [&] { r = profile1 ? db_open(ctx_, frame_, run_) : db_open1(ctx_, frame_, run_); }))
        return false;
    if (r != SetUp::Opened) ended_ = true;
    return !ended_;
}

void Startup::copyBackups()
{
    // Each file is its own step, so with a runner that goes on, a failure with REV.DBF does not
    // keep SUPPAN.DBF from being copied.
    for (const char* name : {"REV.DBF", "SUPPAN.DBF"}) {
        const QString file = QString::fromLatin1(name);
        step(QStringLiteral("backup\\") + file, [&] {
            const QString from = ctx_.folder.resolve(QStringLiteral("backup\\") + file);
            if (!QFileInfo::exists(from)) throw tables::Error(QStringLiteral("파일이 없습니다: backup\\%1").arg(file));
            const QString to = ctx_.folder.resolve(QStringLiteral("dat1\\SDBF\\") + file);
            QDir().mkpath(QFileInfo(to).absolutePath());
            // Copied beside the target first, so that a failed copy leaves the old contents.
            const QString part = to + QStringLiteral(".part");
            // QFile::copy does not overwrite, so a part file left by an interrupted run would make
            // the copy fail.
            QFile::remove(part);
            if (!QFile::copy(from, part)) throw tables::Error(QStringLiteral("복사할 수 없습니다: backup\\%1").arg(file));
            // Replaced in one step, so the old file stays until the new one is in place.
            std::error_code err;
            // std::filesystem::rename replaces an existing target, which QFile::rename refuses to
            // do. The UTF-16 strings keep Korean folder names intact.
            std::filesystem::rename(std::filesystem::path(part.toStdU16String()), std::filesystem::path(to.toStdU16String()), err);
            if (err) {
                QFile::remove(part);
                throw tables::Error(QStringLiteral("복사할 수 없습니다: dat1\\SDBF\\%1").arg(file));
            }
        });
    }
}

Started Startup::rodod(int profile)
{
    ProgramState& s = ctx_.state;
    step(QStringLiteral("rodod"), [&] {
        engineOptions();
        // Must come before the settings are read: a file that cannot be opened leaves the values
        // set here in force.
        initialize(s, Edition::Ribbon, ctx_.clock().today(), profile);
        s.company2 = profile;
        // A flag left by a run that did not close its console would make openConsole refuse to
        // open one.
        ctx_.folder.erase(u"rodod.$$$");
        frame_.setCaption(ribbonCaption(profile));
        frame_.setSize(s.v_form_ht, s.v_form_wt);
    });
    step(QStringLiteral("song.dat"), [&] { createSongFile(); });
    step(QStringLiteral("com_ini"), [&] {
        if (profile == 1) com_ini(s, ctx_.folder, ctx_.prompter());
        else com1_ini(s, ctx_.folder, ctx_.prompter());
    });
    // Comes before CHUL.$$$ is made, so a start that ends here has not created that file.
    if (!updateCheck()) return Started::End;
    step(QStringLiteral("CHUL.$$$"), [&] {
        if (!ctx_.folder.touch(u"CHUL.$$$")) throw tables::Error(QStringLiteral("CHUL.$$$ 을 만들 수 없습니다."));
    });
    // Profile 1 takes sql_연결 and db_open; any other profile takes sql_연결1 and db_open1.
    if (ended_ || !connectAndOpen(profile == 1)) return Started::End;
    return Started::MainScreen;
}

Started Startup::anolo()
{
    ProgramState& s = ctx_.state;
    step(QStringLiteral("anolo"), [&] {
        engineOptions();
        initialize(s, Edition::Status, ctx_.clock().today(), 1);
        frame_.setCaption(QStringLiteral("(주) Pellan 아스콘 출하관리 시스템"));
        frame_.setCaption(QStringLiteral("기초 자료 정리중"));
        frame_.setIcon(QStringLiteral("tools.ico"));
        // Stays disabled while the program runs; endStatus enables it again.
        frame_.setCloseBoxEnabled(false);
    });
    if (!updateCheck()) return Started::End;
    step(QStringLiteral("config.lis"), [&] { status_ini(s, ctx_.folder, ctx_.prompter()); });
    step(QStringLiteral("madbf\\etc.dbf"), [&] { readEtc(); });
    if (ended_ || !connectAndOpen(true)) return Started::End;
    if (hooks.systemMenu) step(QStringLiteral("rnolo"), [&] { hooks.systemMenu(ctx_); });
    step(QStringLiteral("anolo"), [&] { frame_.setCaption(QStringLiteral("(주) Pellan 아스콘 출하현황 시스템")); });
    copyBackups();
    step(QStringLiteral("anolo"), [&] { frame_.setSize(800, 1120); });
    return ended_ ? Started::End : Started::MainScreen;
}

Started Startup::rchul()
{
    ProgramState& s = ctx_.state;
    step(QStringLiteral("rchul"), [&] {
        engineOptions();
        initialize(s, Edition::ReadyMix, ctx_.clock().today(), 1);
        frame_.setSize(950, 1550);
        frame_.setCaption(QStringLiteral("레미콘 출하관리"));
        frame_.setCloseBoxEnabled(false);
    });
    step(QStringLiteral("config.chu"), [&] { readymix_ini(s, ctx_.folder, ctx_.prompter()); });
    step(QStringLiteral("madbf\\etc.dbf"), [&] { readEtc(); });
    step(QStringLiteral("CHUL.$$$"), [&] {
        frame_.setIcon(QStringLiteral("bmpico\\filer.ico"));
        if (!ctx_.folder.touch(u"CHUL.$$$")) throw tables::Error(QStringLiteral("CHUL.$$$ 을 만들 수 없습니다."));
    });
    if (!updateCheck()) return Started::End;
    if (ended_ || !connectAndOpen(true)) return Started::End;
    if (hooks.systemMenu) step(QStringLiteral("rnolo"), [&] { hooks.systemMenu(ctx_); });
    return ended_ ? Started::End : Started::MainScreen;
}

// Closes the tables only; unlike the two functions below, it leaves the SQL connections and the
// close box alone.
void Startup::endRibbon() { ctx_.data().closeAll(); }

void Startup::endStatus()
{
    ctx_.sql().disconnectAll();
    ProgramState& s = ctx_.state;
    // Zeroed after the disconnect, so these fields do not keep handles of closed connections.
    s.nhnd = s.nhnd1 = s.nhnd2 = s.nhnd4 = s.nhnd5 = s.nhnd6 = 0;
    ctx_.data().closeAll();
    frame_.setCloseBoxEnabled(true);
}

void Startup::endReadyMix()
{
    ctx_.data().closeAll();
    ctx_.folder.erase(u"CHUL.$$$");
    ProgramState& s = ctx_.state;
    // Pointers, so that the loop writes back to the state. A handle of 0 or less is not
    // disconnected, but is set to 0 all the same.
    for (int* h : {&s.nhnd, &s.nhnd1, &s.nhnd3}) {
        if (*h > 0) ctx_.sql().disconnect(*h);
        *h = 0;
    }
    frame_.setCloseBoxEnabled(true);
}

StepRunner guardedRunner(ErrorGuard& guard, const QString& program)
{
    // The guard is held by reference and must outlive the runner; the program name is copied.
    return [&guard, program](const QString& source, const std::function<void()>& fn) {
        // Tested before the action, so nothing new starts during a shutdown, and again after it,
        // because the action may have begun one.
        if (guard.shuttingDown()) return false;
        guard.run(program, source, fn);
        return !guard.shuttingDown();
    };
}

StepRunner plainRunner(Prompter& prompter)
{
    return [&prompter](const QString& source, const std::function<void()>& fn) {
        try {
            fn();
        } catch (const tables::Error& e) {
            prompter.tell(QStringLiteral("오류"), source + QStringLiteral(": ") + e.message(), prompt::Icon::Stop);
        } catch (const std::exception& e) {
            prompter.tell(QStringLiteral("오류"), source + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                          prompt::Icon::Stop);
        }
        // True even after an error: with this runner only the update check, the connection's
        // answer or the table opening's result can end a start.
        return true;
    };
}

}  // namespace shell
