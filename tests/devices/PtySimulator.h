#pragma once
// The device end of a simulated serial line: the master side of a pseudo-terminal
// pair. The program prints "slave <path>" at start, so a test or a developer can map a
// port to that path in devices.ini. It then reads one command per line on stdin and
// answers "ok" (or "error <why>"); bytes the link sends arrive as "recv <hex>" lines.
// It ends on "quit" or when stdin closes.
#include <functional>
#include <string>
#include <vector>

namespace sim {

class PtySimulator {
public:
    using Command = std::function<bool(const std::string& word, const std::string& rest, std::string& why)>;
    using Frame = std::function<std::string()>;
    using Receive = std::function<void(const std::string& bytes)>;

    // `command` handles a device's own commands; `frame` gives the frame that "send"
    // and the periodic writes put on the line.
    PtySimulator(Command command, Frame frame);
    ~PtySimulator();

    // Opens the pair with the slave in raw mode and prints its path. False on failure.
    bool start();
    // Commands given on the command line run first, one per argument.
    int run(const std::vector<std::string>& initial);

    // Writes bytes to the line; with a split set, in two writes at that byte with a pause.
    void write(const std::string& bytes);
    // The next write goes out in two pieces: the first `at` bytes, then the rest.
    void splitNextWriteAt(int at) { split_ = at; }
    // Bytes the link sent are also handed to `receive` (after their "recv" line).
    void setReceiver(Receive receive) { receive_ = std::move(receive); }
    // The periodic write every `ms` milliseconds (0 stops it), as "rate" sets it.
    void setPeriod(int ms) { periodMs_ = ms; }

private:
    bool handle(const std::string& line, std::string& why);
    void writeNow(const std::string& bytes);
    void drainMaster();

    Command command_;
    Frame frame_;
    Receive receive_;
    int master_ = -1;
    int slave_ = -1;
    int periodMs_ = 0;
    int split_ = -1;
    unsigned garbageSeed_ = 12345;
};

// A simulator's main: starts the line and runs the commands of the arguments, then stdin.
int runSimulator(int argc, char** argv, PtySimulator::Command command, PtySimulator::Frame frame);

// Text with \r, \n, \t, \\ and \xNN escapes turned into their bytes.
std::string unescape(const std::string& text);

}  // namespace sim
