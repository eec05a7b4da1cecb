// Batch-panel simulator: takes the frames a mixer unit's link sends and answers as a
// panel does, on a pty.
//   plant <batch m3> [gap ms]  for each new slot 1: one B per batch (the load over the
//                              batch size, at least one), an E after each, then N,
//                              each reply `gap` ms (default 200) after the last
//   manual                     plant mode off; the replies still due are dropped
//   log <path>                 every frame received is appended there as a line
//                              "<ms since start> <1|2> <frame as hex>"
//   raw <text>                 the text as it stands (\r \n \t \xNN escapes): N, B, E
//   split <k>, garbage <n>     as the other simulators
//   quit
// Unit-1 frames are 45 bytes with no framing; unit-2 frames run from STX to ETX.
#include "PtySimulator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point started = Clock::now();

sim::PtySimulator* line = nullptr;
bool plant = false;
int gapMs = 200;
double batchM3 = 1.0;
bool producing = false;
std::deque<char> due;
std::string buffer;
std::FILE* logFile = nullptr;

std::string hex(const std::string& bytes)
{
    std::string out;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", unsigned(c));
        out += pair;
    }
    return out;
}

void frameArrived(int unit, const std::string& frame)
{
    if (logFile) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        std::fprintf(logFile, "%lld %d %s\n", static_cast<long long>(ms), unit, hex(frame).c_str());
        std::fflush(logFile);
    }
    if (!plant || producing) return;
    const std::string slot = unit == 2 ? frame.substr(1, 11) : frame.substr(0, 11);
    if (slot.size() < 11 || slot == std::string(11, '0')) return;
    const double load = std::atoi(slot.substr(4, 3).c_str()) / 100.0;
    int batches = batchM3 > 0 ? int(load / batchM3) : 1;
    if (batches * batchM3 + 1e-9 < load) ++batches;
    if (batches < 1) batches = 1;
    for (int b = 0; b < batches; ++b) {
        due.push_back('B');
        due.push_back('E');
    }
    due.push_back('N');
    producing = true;
}

void received(const std::string& bytes)
{
    buffer += bytes;
    for (;;) {
        if (buffer.empty()) return;
        if (buffer[0] == '\x02') {
            const std::size_t end = buffer.find('\x03');
            if (end == std::string::npos) return;
            frameArrived(2, buffer.substr(0, end + 1));
            buffer.erase(0, end + 1);
        } else {
            if (buffer.size() < 45) return;
            frameArrived(1, buffer.substr(0, 45));
            buffer.erase(0, 45);
        }
    }
}

// The periodic write: the next reply that is due, if any.
std::string nextReply()
{
    if (due.empty()) return {};
    const char c = due.front();
    due.pop_front();
    if (c == 'N') producing = false;
    return std::string(1, c);
}

}  // namespace

int main(int argc, char** argv)
{
    sim::PtySimulator simulator(
        [](const std::string& word, const std::string& rest, std::string& why) {
            if (word == "plant") {
                char* end = nullptr;
                batchM3 = std::strtod(rest.c_str(), &end);
                const int gap = std::atoi(end);
                gapMs = gap > 0 ? gap : 200;
                if (batchM3 <= 0) {
                    why = "plant <batch m3> [gap ms]";
                    return false;
                }
                plant = true;
                line->setPeriod(gapMs);
            } else if (word == "manual") {
                plant = false;
                producing = false;
                due.clear();
                line->setPeriod(0);
            } else if (word == "log") {
                if (logFile) std::fclose(logFile);
                logFile = std::fopen(rest.c_str(), "a");
                if (!logFile) {
                    why = "cannot open " + rest;
                    return false;
                }
            } else {
                why = "unknown command " + word;
                return false;
            }
            return true;
        },
        nextReply);
    line = &simulator;
    simulator.setReceiver(received);
    if (!simulator.start()) return 1;
    return simulator.run(std::vector<std::string>(argv + 1, argv + argc));
}
