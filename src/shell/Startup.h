#pragma once
// The start-ups of the three editions, step by step, up to the point where the
// edition's main screen opens, and the shut-down steps after its event loop.
#include "context/AppContext.h"
#include "shell/Frame.h"
#include "shell/LocalData.h"

#include <QFile>

#include <functional>
#include <memory>

namespace shell {

// Pieces that later subsystems provide; a missing one is skipped.
struct StartupHooks {
    // The update check; true when it started the updater and the program must end.
    std::function<bool(AppContext&)> updateCheck;
    // Installs the system menu of the status and ready-mix editions.
    std::function<void(AppContext&)> systemMenu;
};

enum class Started {
    MainScreen,  // open the edition's main screen and run the event loop
    End,         // the program ends here (sales connection, update, alteration, operator)
};

// Frame captions of the start-ups.
QString ribbonCaption(int profile);

class Startup {
public:
    // `run` carries out each step and reports what it throws.
    Startup(AppContext& ctx, Frame& frame, StepRunner run);
    ~Startup();

    StartupHooks hooks;

    // rodod: the ribbon edition; `profile` is the build's firm profile.
    Started rodod(int profile);
    // anolo: the status edition.
    Started anolo();
    // rchul: the ready-mix edition.
    Started rchul();

    // After the event loop.
    void endRibbon();     // leaves CHUL.$$$, song.dat and the connections
    void endStatus();     // disconnects every connection, closes all data
    void endReadyMix();   // closes all data, erases CHUL.$$$, disconnects nhnd and nhnd1

    // song.dat, held open in noutfile (ribbon edition).
    QFile* songFile() const { return song_.get(); }

private:
    bool step(const QString& source, const std::function<void()>& fn);
    void engineOptions();
    void createSongFile();
    void readEtc();
    bool updateCheck();
    bool connectAndOpen(bool profile1);
    void copyBackups();

    AppContext& ctx_;
    Frame& frame_;
    StepRunner run_;
    std::unique_ptr<QFile> song_;
    bool ended_ = false;  // a step asked to end the program
};

// Runners: through the error handler's guard, or (status edition, which installs
// none) a plain box with the message, after which the start-up goes on.
class ErrorGuard;
StepRunner guardedRunner(ErrorGuard& guard, const QString& program);
StepRunner plainRunner(Prompter& prompter);

}  // namespace shell
