#pragma once
// Errors of the office layer carry a clear message, like those of the table layer,
// so that the same handler at the event edge reports both.
#include "platform/tables/Cursor.h"

namespace office {

class Error : public tables::Error {
public:
    using tables::Error::Error;
};

}  // namespace office
