#pragma once
// The localization package moved to platform/localization/; this name stays for the code that includes it.

#include "platform/localization/Localization.h"
