// Scale-indicator simulator: streams "ST,GS,+0025140Kg" frames on a pty.
//   weight <kg>      weight sent, may be negative
//   header ST|US     header of the frames
//   unit <text>      unit mark (default Kg)
//   send [n]         n frames now, in one write
//   rate <ms>        a frame every ms milliseconds (0 stops)
//   split <k>        the next write goes out in two pieces, split at byte k
//   raw <text>       the text as it stands (\r \n \t \xNN escapes)
//   garbage <n>      n bytes holding no frame
//   quit
// Commands may also be given as arguments: scale_sim "weight 25140" "rate 500"
#include "PtySimulator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long weight = 0;
std::string header = "ST";
std::string unit = "Kg";

std::string frame()
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%07lld", weight < 0 ? -weight : weight);
    return header + ",GS," + (weight < 0 ? "-" : "+") + digits + unit;
}

}  // namespace

int main(int argc, char** argv)
{
    return sim::runSimulator(
        argc, argv,
        [](const std::string& word, const std::string& rest, std::string& why) {
            if (word == "weight") {
                weight = std::atoll(rest.c_str());
            } else if (word == "header") {
                if (rest != "ST" && rest != "US") {
                    why = "header is ST or US";
                    return false;
                }
                header = rest;
            } else if (word == "unit") {
                unit = rest;
            } else {
                why = "unknown command " + word;
                return false;
            }
            return true;
        },
        frame);
}
