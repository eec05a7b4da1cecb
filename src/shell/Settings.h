#pragma once
// Readers of the station's fixed-width settings files. Positions are 1-based
// byte positions of code-page-949 text. A missing file shows the notice and keeps
// the earlier values; a short file leaves the fields beyond its end empty.
#include "common/ProgramState.h"

class Prompter;
class WorkFolder;

namespace shell {

// Text of the notice shown when a settings file cannot be opened.
QString settingsOpenFailedText();

// Ribbon edition, profile 1: `config.chu`, 126 bytes. True when the file was read.
// An entity view (byte 57) other than 1, 2 or 3 throws tables::Error naming the
// byte and the file, after the other fields are read; the view keeps its value.
bool com_ini(ProgramState& state, const WorkFolder& folder, Prompter& prompter);
// Ribbon edition, profile 2: `config1.chu`, 126 bytes.
bool com1_ini(ProgramState& state, const WorkFolder& folder, Prompter& prompter);
// Status edition: `config.lis`, 100 bytes.
bool status_ini(ProgramState& state, const WorkFolder& folder, Prompter& prompter);
// Ready-mix edition: `config.chu`, 60 bytes.
bool readymix_ini(ProgramState& state, const WorkFolder& folder, Prompter& prompter);

// The classic number of a text: leading blanks skipped, then the leading digits
// (with a sign); a blank or a non-digit gives 0.
int leadingNumber(QStringView text);

}  // namespace shell
