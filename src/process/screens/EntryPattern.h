#pragma once
// The entry patterns of the production grids: a cell outside its pattern is refused
// with a stop box naming the column, and the cell keeps its value.
#include "platform/tables/Cursor.h"

#include <QString>

namespace process {

struct EntryPattern {
    enum class Kind { Free, Digits, Number };
    Kind kind = Kind::Free;
    int digits = 0;    // whole digits at most (Digits: characters at most)
    int decimals = 0;  // Number: places at most
    static EntryPattern free() { return {}; }
    static EntryPattern text(int digits) { return {Kind::Digits, digits, 0}; }
    static EntryPattern number(int digits, int decimals = 0) { return {Kind::Number, digits, decimals}; }
    // Any number: no limit beyond the field's own.
    static EntryPattern anyNumber() { return {Kind::Number, 0, -1}; }
};

// True when the record's field holds a value the pattern takes.
bool fitsPattern(const tables::Cursor& record, int field, const EntryPattern& pattern);

}  // namespace process
