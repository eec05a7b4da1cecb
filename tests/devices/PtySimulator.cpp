/*
 * Plays a serial device on a pseudo terminal. start() opens the pair and prints the slave's name
 * for the program under test; run() then carries out the initial commands and serves standard
 * input, bytes arriving on the line and the periodic frame from one poll loop. handle() deals with
 * the shared command words and passes any other to the Command callback, while outgoing data goes
 * through write(), which can break one transmission in two. Replies and received bytes are printed
 * to standard output and flushed line by line.
 */
#include "PtySimulator.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace sim {

// Turns typed escapes into raw bytes. A backslash at the very end stays as it is, and an unknown
// escape gives the character itself, so a doubled backslash yields one.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r') out += '\r';
        else if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'x' && i + 2 < text.size()) {
            // Exactly two characters are taken, so \x02AB gives the byte 02 followed by AB.
            out += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else out += c;
    }
    return out;
}

PtySimulator::PtySimulator(Command command, Frame frame) : command_(std::move(command)), frame_(std::move(frame)) {}

int runSimulator(int argc, char** argv, PtySimulator::Command command, PtySimulator::Frame frame)
{
    PtySimulator simulator(std::move(command), std::move(frame));
    if (!simulator.start()) return 1;
    // The arguments after the program name are run as commands before standard input is read.
    return simulator.run(std::vector<std::string>(argv + 1, argv + argc));
}

PtySimulator::~PtySimulator()
{
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

bool PtySimulator::start()
{
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return false;
    }
    // Raw from the start, so nothing written before the link opens is echoed or held
    // back for a line end. The slave stays open here, so the line never hangs up.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Printed only once raw mode is set, so a reader that waits for this line cannot open the
    // slave too early. The flush matters because output to a pipe is buffered in blocks.
    std::printf("slave %s\n", name);
    std::fflush(stdout);
    return true;
}

void PtySimulator::writeNow(const std::string& bytes)
{
    // A write may take only part of the data, so the loop continues from what was accepted. An
    // interrupted call matches neither return and is simply tried again.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            // Nobody reads the line: what does not fit is lost, as on a real wire.
            return;
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

void PtySimulator::write(const std::string& bytes)
{
    // The split is used up by the next transmission even when it does not fit the length. With 3
    // set, eight bytes go out as three, a pause and then five; with 8 or more they go out whole.
    const int at = split_;
    split_ = -1;
    if (at <= 0 || std::size_t(at) >= bytes.size()) {
        writeNow(bytes);
        return;
    }
    writeNow(bytes.substr(0, std::size_t(at)));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    writeNow(bytes.substr(std::size_t(at)));
}

void PtySimulator::drainMaster()
{
    char buf[512];
    for (;;) {
        // The master is non-blocking, so the read fails once the line is empty and the loop ends
        // instead of hanging.
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return;
        std::string hex;
        for (ssize_t i = 0; i < n; ++i) {
            char pair[3];
            // Without the cast to unsigned char, a byte such as 82 could be sign-extended to
            // FFFFFF82, and the small buffer would keep only FF.
            std::snprintf(pair, sizeof pair, "%02X", unsigned(static_cast<unsigned char>(buf[i])));
            hex += pair;
        }
        std::printf("recv %s\n", hex.c_str());
        std::fflush(stdout);
        // Called once per chunk read, which need not match one message, so the receiver has to
        // join the pieces itself.
        if (receive_) receive_(std::string(buf, std::size_t(n)));
    }
}

bool PtySimulator::handle(const std::string& line, std::string& why)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    // Removes just the separating space; further leading spaces belong to the argument and are
    // sent by raw.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (word.empty()) return true;
    if (word == "rate") {
        // Text that is not a number becomes 0, which turns the periodic frame off.
        periodMs_ = std::atoi(rest.c_str());
        return true;
    }
    if (word == "raw") {
        write(unescape(rest));
        return true;
    }
    if (word == "send") {
        std::string bytes;
        // Without a number one frame is sent. Several frames are joined into one transmission, so
        // a pending split cuts the whole batch once.
        for (int n = rest.empty() ? 1 : std::atoi(rest.c_str()); n > 0; --n) bytes += frame_();
        write(bytes);
        return true;
    }
    if (word == "split") {
        split_ = std::atoi(rest.c_str());
        return true;
    }
    if (word == "garbage") {
        // Printable bytes without the letters that begin a scale header, and no STX or ETX.
        static const std::string alphabet = "0123456789+-, .:ABCDEFGHIJKLMNOPQRTVWXYZabcdefghijklmnopqrstuvwxyz";
        std::string bytes;
        for (int n = std::atoi(rest.c_str()); n > 0; --n) {
            // The seed carries over between calls, so the same commands from the same seed repeat
            // the same bytes. The higher bits are used because the low bits of such a generator
            // repeat quickly.
            garbageSeed_ = garbageSeed_ * 1103515245u + 12345u;
            bytes += alphabet[(garbageSeed_ >> 16) % alphabet.size()];
        }
        write(bytes);
        return true;
    }
    return command_(word, rest, why);
}

int PtySimulator::run(const std::vector<std::string>& initial)
{
    // A bad initial command ends the program with status 2, while a bad command on standard input
    // only gets an error reply.
    for (const std::string& line : initial) {
        std::string why;
        if (!handle(line, why)) {
            std::fprintf(stderr, "error %s\n", why.c_str());
            return 2;
        }
    }
    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now();
    std::string pending;
    for (;;) {
        int timeout = -1;
        if (periodMs_ > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now()).count();
            timeout = left < 0 ? 0 : int(left);
        }
        // Rebuilt on each pass, so after an interrupted poll the result fields are still zero and
        // neither input is read.
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {master_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) return 1;
        if (fds[1].revents & POLLIN) drainMaster();
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buf[1024];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            // End of input stops the simulator, so it does not outlive the program that drives it.
            if (n <= 0) return 0;
            pending.append(buf, std::size_t(n));
            // A read can end in the middle of a line; the unfinished tail stays in pending until
            // its line end arrives.
            for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line == "quit") return 0;
                std::string why;
                if (handle(line, why)) std::printf("ok\n");
                else std::printf("error %s\n", why.c_str());
                std::fflush(stdout);
            }
        }
        if (periodMs_ > 0 && Clock::now() >= nextTick) {
            write(frame_());
            // Counted from now and not from the missed time, so a delay does not cause a burst of
            // late frames.
            nextTick = Clock::now() + std::chrono::milliseconds(periodMs_);
        }
    }
}

}  // namespace sim
