#pragma once
#include "support/ContextFixture.h"

using RegisterFixture = testsupport::ContextFixture;
