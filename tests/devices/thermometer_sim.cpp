// Thermometer simulator: sends STX "T1" ddd ".0 degC" ETX frames on a pty, the three
// digits 10 positions before the ETX.
//   temp <n>         degrees sent (0 to 999)
//   send [n]         n frames now, in one write
//   rate <ms>        a frame every ms milliseconds (0 stops)
//   split <k>        the next write goes out in two pieces, split at byte k
//   raw <text>       the text as it stands (\r \n \t \xNN escapes; \x02 is STX, \x03 ETX)
//   garbage <n>      n bytes holding neither STX nor ETX
//   quit
// Commands may also be given as arguments: thermometer_sim "temp 160" "rate 1000"
#include "PtySimulator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int degrees = 0;

std::string frame()
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", degrees);
    return std::string("\x02") + "T1" + digits + ".0 degC" + "\x03";
}

}  // namespace

int main(int argc, char** argv)
{
    return sim::runSimulator(
        argc, argv,
        [](const std::string& word, const std::string& rest, std::string& why) {
            if (word == "temp") {
                const int v = std::atoi(rest.c_str());
                if (v < 0 || v > 999) {
                    why = "temp is 0 to 999";
                    return false;
                }
                degrees = v;
            } else {
                why = "unknown command " + word;
                return false;
            }
            return true;
        },
        frame);
}
